// The showcase turn: the slow turn on its own, the swipe spin that follows the finger's distance from
// where it went down, its decay after release, and the fingers it ignores.
#include <gtest/gtest.h>

#include "PlayerFixture.hpp"
#include "player/DynamicRotateObject.hpp"

namespace jw::test {
namespace {

class DynamicRotateObjectTest : public PlayerFixture {
  protected:
    DynamicRotateObject& Load(bool active = true) {
        LoadText(std::string(R"({"objects": [{"name": "Model", "active": )") + (active ? "true" : "false") +
                 R"(, "components": [{"type": "DynamicRotateObject"}]}]})");
        return *Find("Model")->Get<DynamicRotateObject>();
    }
    Transform& Model() { return Find("Model")->GetTransform(); }
    // Degrees turned about local y between two rotations (small turns).
    static float YawBetween(const Quat& a, const Quat& b) {
        const Quat d = glm::inverse(a) * b;
        return glm::degrees(2 * std::atan2(d.y, d.w));
    }
};

TEST_F(DynamicRotateObjectTest, WithoutFingersItTurnsThirtyDegreesASecond) {
    Load();
    Step();
    const Quat start = Model().LocalRotation();
    Step(30);
    EXPECT_NEAR(YawBetween(start, Model().LocalRotation()), 15, 1e-3f);
}

TEST_F(DynamicRotateObjectTest, ASwipeSpinsByTheDistanceFromItsStartAndPausesTheSlowTurn) {
    DynamicRotateObject& r = Load();
    Finger(1, TouchPhase::Began, {500, 500});
    Step();
    EXPECT_TRUE(r.isSwiping);
    Finger(1, TouchPhase::Moved, {500, 550});
    Step();
    EXPECT_EQ(r.currentRotationSpeed, Vec3(50, 0, 0));
    EXPECT_EQ(r.currentTouchPosition, Vec2(500, 550));
    // Held still 50 px above the start: keeps spinning about x at 50 degrees per second, no slow turn.
    const Quat held = Model().LocalRotation();
    Step(60);
    const Quat d = glm::inverse(held) * Model().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(d)), 50, 0.01f);
    EXPECT_NEAR(std::abs(glm::axis(d).x), 1, 1e-3f);
    // A sideways swipe spins about y in the negative sense.
    Finger(1, TouchPhase::Moved, {600, 500});
    Step();
    EXPECT_EQ(r.currentRotationSpeed, Vec3(0, -100, 0));
}

TEST_F(DynamicRotateObjectTest, AfterReleaseTheSpinDecaysAndTheSlowTurnRunsAlongside) {
    DynamicRotateObject& r = Load();
    Finger(1, TouchPhase::Began, {500, 500});
    Step();
    Finger(1, TouchPhase::Moved, {440, 500});
    Step();
    ASSERT_EQ(r.currentRotationSpeed, Vec3(0, 60, 0));
    Finger(1, TouchPhase::Ended, {440, 500});
    Step();
    EXPECT_FALSE(r.isSwiping);
    float expected = 60 * (1 - 2.0f / 60);
    EXPECT_NEAR(r.currentRotationSpeed.y, expected, 1e-4f);
    const Quat before = Model().LocalRotation();
    Step();
    expected *= 1 - 2.0f / 60;
    EXPECT_NEAR(r.currentRotationSpeed.y, expected, 1e-4f);
    EXPECT_NEAR(YawBetween(before, Model().LocalRotation()), (expected + 30) / 60, 1e-3f);
    StepSeconds(10);
    EXPECT_LT(std::abs(r.currentRotationSpeed.y), 1e-3f);
}

TEST_F(DynamicRotateObjectTest, OnlyTheFirstTouchSteers) {
    DynamicRotateObject& r = Load();
    Finger(1, TouchPhase::Began, {500, 500});
    Step();
    Finger(2, TouchPhase::Began, {900, 500});
    Step();
    Finger(2, TouchPhase::Moved, {200, 800});
    Step();
    EXPECT_EQ(r.startTouchPosition, Vec2(500, 500));
    EXPECT_EQ(r.currentRotationSpeed, Vec3(0, 0, 0));
    Finger(2, TouchPhase::Ended, {200, 800});
    Step();
    EXPECT_TRUE(r.isSwiping);
}

TEST_F(DynamicRotateObjectTest, AFingerThatWentDownBeforeItWasShownChangesNothing) {
    DynamicRotateObject& r = Load(false);
    Finger(1, TouchPhase::Began, {500, 500});
    Step();
    Find("Model")->SetActive(true);
    Finger(1, TouchPhase::Moved, {500, 700});
    Step();
    EXPECT_FALSE(r.isSwiping);
    EXPECT_EQ(r.currentRotationSpeed, Vec3(0, 0, 0));
}

TEST_F(DynamicRotateObjectTest, AFrozenClockStopsEveryTurn) {
    Load();
    Step();
    Clock::Main().TimeScale(0);
    const Quat at = Model().LocalRotation();
    Step(30);
    EXPECT_EQ(Model().LocalRotation(), at);
}

}  // namespace
}  // namespace jw::test
