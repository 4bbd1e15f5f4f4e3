// The game logic of one frame in the sandbox yard, headless (no drawing): the player spraying the dirty
// ball with the first gun, the tank draining, the HUD following, and optionally a finger dragging the
// view at the same time. The budget to compare with is the 16.7 ms of a 60 fps frame.
#include <benchmark/benchmark.h>

#include "HeadlessGame.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"

namespace {

using namespace jw;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

struct Sandbox : jw::bench::HeadlessGame {
    bool Start() {
        if (Status s = Engine::Main().LoadNow("sandbox"); !s) {
            Log::Error(s.error());
            return false;
        }
        for (int i = 0; i < 30; ++i) Engine::Main().Frame(kFrame);  // set-up and settling out of the way
        FirstPersonController* player =
            Engine::Main().CurrentScene()->Find("Player/Body")->Get<FirstPersonController>();
        player->AimAt(Engine::Main().CurrentScene()->Find("Level 1/Dirty Ball")->GetTransform().Position());
        MobileInput::Instance()->ToggleUpdate();
        return true;
    }
};

// Inverted rates: seconds per frame divided by the given value.
void Report(benchmark::State& state) {
    const auto kPerFrame = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["ms_per_frame"] = benchmark::Counter(1e-3, kPerFrame);
    state.counters["pct_of_60fps_frame"] = benchmark::Counter(kBudgetMs * 1e-3 / 100, kPerFrame);
    // Proof that the work was done: the ball got cleaned.
    state.counters["ball_cleaned_pct"] = WasherGun::totalObjectPercentgeHasBeenCleanedTextValue;
}

void BM_SandboxFrameSpraying(benchmark::State& state) {
    Sandbox sandbox;
    if (!sandbox.Start()) {
        state.SkipWithError("the sandbox scene did not load");
        return;
    }
    for (auto _ : state) {
        WaterUsage::Instance()->currentWaterLevel = 1;  // an endless tank keeps the rays going
        Engine::Main().Frame(kFrame);
    }
    Report(state);
}
BENCHMARK(BM_SandboxFrameSpraying)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same with a finger dragging over open screen every frame: the look step asks the UI what lies
// under every finger, and the walk and bob follow the keyboard axes.
void BM_SandboxFrameSprayingLookingWalking(benchmark::State& state) {
    Sandbox sandbox;
    if (!sandbox.Start()) {
        state.SkipWithError("the sandbox scene did not load");
        return;
    }
    Input::Main().QueueTouch(1, TouchPhase::Began, {960, 700});
    (void)Input::Main().SetAxisOverride("Horizontal", 0.3f);
    float x = 960;
    float direction = 1;
    for (auto _ : state) {
        WaterUsage::Instance()->currentWaterLevel = 1;
        x += direction;
        if (x > 1000 || x < 920) direction = -direction;  // sway to and fro, keeping the ball in view
        Input::Main().QueueTouch(1, TouchPhase::Moved, {x, 700});
        Engine::Main().Frame(kFrame);
    }
    Report(state);
}
BENCHMARK(BM_SandboxFrameSprayingLookingWalking)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
