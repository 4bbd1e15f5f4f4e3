// Timed routines, delayed calls, physics steps and the time scale.
#include <gmock/gmock.h>

#include "Probe.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

// Runs one routine of each wait kind and counts how often each has come round.
class Waiter : public Component {
  public:
    // CallLater finds its target by name, so Tick has to be registered as an operation before a
    // test can schedule it.
    static void Describe(TypeBuilder<Waiter>& t) { t.Operation("Tick", &Waiter::Tick); }
    int scaled = 0, real = 0, frames = 0, until = 0, calls = 0;
    bool gate = false;
    bool started = false;
    void Tick() { ++calls; }
    void StartAll() {
        StartRoutine(Scaled());
        StartRoutine(Real());
        StartRoutine(Frames());
        StartRoutine(Until());
    }
    Routine Scaled() {
        started = true;  // a routine runs at once up to its first wait
        while (true) {
            co_await Wait(0.1f);
            ++scaled;
        }
    }
    Routine Real() {
        while (true) {
            co_await WaitReal(0.1f);
            ++real;
        }
    }
    Routine Frames() {
        while (true) {
            co_await NextFrame();
            ++frames;
        }
    }
    Routine Until() {
        // The condition reads gate through the captured component, so the routine must not outlive
        // it.
        co_await WaitUntil([this] { return gate; });
        ++until;
    }
};

class TimeFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbeTypes();
        // The registry outlives a single test, so the type is added only by the first test that
        // needs it in this process.
        if (Registry::Main().Find("Waiter") == nullptr) Registry::Main().Add<Waiter>("Waiter");
        LoadText(R"({"objects": [{"name": "W", "components": [{"type": "Waiter"}, {"type": "Probe"}]}]})");
        w = Find("W")->Get<Waiter>();
        probe = Find("W")->Get<Probe>();
    }
    Waiter* w = nullptr;
    Probe* probe = nullptr;
};

// A wait of 0.1 s at 60 frames a second must come round ten times a second, not 60/7.
TEST_F(TimeFixture, WaitsCountFramesExactly) {
    w->StartAll();
    EXPECT_TRUE(w->started);
    EXPECT_EQ(w->frames, 0) << "nothing resumes in the frame it waited in";
    StepSeconds(1.0);
    // 0.1 s is 6 frames of 1/60 s, so 60 frames give 10 rounds. The float 0.1f lies slightly above
    // 0.1, so a plain comparison with summed frame times could wait for a seventh frame and give
    // only 8.
    EXPECT_EQ(w->scaled, 10);
    EXPECT_EQ(w->real, 10);
    EXPECT_EQ(w->frames, 60);
    EXPECT_EQ(w->until, 0);
    w->gate = true;
    Step();
    EXPECT_EQ(w->until, 1);
    // Four routines were started; Until ran to its end, and the three endless loops remain.
    EXPECT_EQ(Engine::Main().Routines().CountFor(w), 3u) << "a finished routine is gone";
}

TEST_F(TimeFixture, TimeScaleZeroHoldsScaledTimeOnly) {
    w->StartAll();
    w->CallLater("Tick", 0.5f);
    // One frame runs before the freeze. Its 1/60 s is less than a 0.02 s physics step, so the step
    // count is still 0 below.
    Step();
    Clock::Main().TimeScale(0);
    StepSeconds(2.0);
    EXPECT_EQ(w->scaled, 0);
    EXPECT_EQ(w->calls, 0);
    EXPECT_EQ(probe->physicsSteps, 0);
    // One frame before the freeze and 120 during it make 121, which holds 20 whole waits of 6
    // frames with one frame left over.
    EXPECT_EQ(w->real, 20) << "real-time waits go on";
    EXPECT_EQ(w->frames, 121) << "frames go on";
    Clock::Main().TimeScale(1);
    StepSeconds(1.0);
    EXPECT_EQ(w->calls, 1);
    EXPECT_EQ(w->scaled, 10);
    // Scaled time is now 61 frames, about 1.017 s, which holds 50 whole steps of 0.02 s; the
    // remainder stays short of the next one.
    EXPECT_EQ(probe->physicsSteps, 50) << "0.02 s fixed steps";
}

TEST_F(TimeFixture, FrameTimeIsCappedAndPhysicsStepsAccrue) {
    // A frame of 0.5 s is cut to 0.1 s, which is 5 physics steps. The next frame, 0.05 s at double
    // speed, is 0.1 s again and brings the total to 10.
    Step(1, 0.5);
    EXPECT_FLOAT_EQ(Clock::Main().DeltaTime(), 0.1f);
    EXPECT_EQ(probe->physicsSteps, 5);
    Clock::Main().TimeScale(2);
    Step(1, 0.05);
    EXPECT_FLOAT_EQ(Clock::Main().DeltaTime(), 0.1f);
    EXPECT_EQ(probe->physicsSteps, 10);
}

TEST_F(TimeFixture, RoutinesAndCallsEndWithTheirComponent) {
    w->StartAll();
    w->CallLater("Tick", 0.2f);
    // Three frames are 0.05 s, so the call due at 0.2 s is still pending when the component is
    // disabled and comes due during the half second that follows.
    Step(3);
    const int frames = w->frames;
    w->Enabled(false);
    EXPECT_EQ(Engine::Main().Routines().CountFor(w), 0u);
    StepSeconds(0.5);
    EXPECT_EQ(w->calls, 0) << "a call that comes due while its component is disabled is dropped";
    w->Enabled(true);
    StepSeconds(1.0);
    EXPECT_EQ(w->frames, frames) << "re-enabling does not resume the old routines";
    EXPECT_EQ(w->calls, 0);
    w->StartAll();
    w->CallLater("Tick", 0.2f);
    Find("W")->Destroy();
    Step();
    // These counts cover the whole engine, not just this component, so nothing at all may be left
    // after the destroyed object's frame.
    EXPECT_EQ(Engine::Main().Routines().Count(), 0u);
    EXPECT_EQ(Engine::Main().Calls().Count(), 0u);
}

// A routine that hides its own object ends there and then, without running further.
class SelfHider : public Component {
  public:
    int after = 0;
    Routine Run() {
        co_await NextFrame();
        Object()->SetActive(false);
        ++after;  // the statement after the hide still runs: the routine ends at its next wait
        co_await NextFrame();
        ++after;
    }
};

TEST_F(TimeFixture, ARoutineMayStopItself) {
    if (Registry::Main().Find("SelfHider") == nullptr) Registry::Main().Add<SelfHider>("SelfHider");
    auto* h = Find("W")->AddComponent<SelfHider>();
    h->StartRoutine(h->Run());
    // Five frames are more than both waits need, so a count of 1 shows that the second increment
    // was never reached, not merely that it is late.
    Step(5);
    EXPECT_EQ(h->after, 1);
    EXPECT_FALSE(Find("W")->ActiveSelf());
}

TEST_F(TimeFixture, DelayedCallsByNameNeedARegisteredOperation) {
    probe->CallLater("Ping", 0.1f);
    probe->CallLater("NoSuchThing", 0.1f);
    // No frame has been stepped yet, so the unknown name is reported when the call is requested,
    // not when it comes due.
    EXPECT_TRUE(Log::Contains("NoSuchThing"));
    // Emptied so that the entry found below can only come from the delayed call.
    Journal().clear();
    StepSeconds(0.1);
    EXPECT_THAT(Journal(), ::testing::Contains(":Ping"));
}

}  // namespace
}  // namespace jw::test
