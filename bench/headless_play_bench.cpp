// Headless play speed: game seconds per wall second while the player walks, looks and sprays, in each
// gameplay scene at its first level, a fixed 1/60 s frame at a time (as headless runs step). The
// walk holds the stick's forward axis and a little sideways, the look is a finger dragging to and fro
// over open screen, the spray is the pressure switched on with an endless tank.
//
// Beside each figure, `before_game_s_per_wall_s` is the same benchmark's figure on this machine (release
// build) at commit f48b353, before the mover's capsule queries met boxes and spheres in closed form, the
// look-up of components by kind remembered each concrete kind, the hit test laid each widget out once
// and the physics sync skipped reading transforms while none it watches had moved; so a run shows the
// change without a second build. The goal is 3 000 game seconds per wall second (5.5 us a frame).
#include <benchmark/benchmark.h>

#include <string>

#include "HeadlessGame.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"

namespace {

using namespace jw;

constexpr double kFrame = 1.0 / 60.0;
// Game seconds per wall second before the change, per mode (see the header comment).
constexpr double kBeforeLooking[4] = {592, 936, 659, 668};
constexpr double kBeforeNotLooking[4] = {1062, 3064, 1244, 1279};

bool Start(jw::bench::HeadlessGame& game, int mode) {
    game.store.SetInt("currentMode", mode);
    if (Status s = Engine::Main().LoadNow("gameplay_" + std::to_string(mode)); !s) {
        Log::Error(s.error());
        return false;
    }
    for (int i = 0; i < 90; ++i) Engine::Main().Frame(kFrame);  // set-up and the walk-in hold done
    Scene* scene = Engine::Main().CurrentScene();
    scene->FindFirst<FirstPersonController>()->AimAt(
        scene->Find("Levels/Level 1/Dirty")->GetTransform().Position());
    MobileInput::Instance()->ToggleUpdate();
    return true;
}

// `look` drags a finger; without it the frame has no UI hit test to make.
void Play(benchmark::State& state, bool look) {
    jw::bench::HeadlessGame game;
    const int mode = static_cast<int>(state.range(0));
    if (!Start(game, mode)) return state.SkipWithError("the gameplay scene did not load");
    if (look) Input::Main().QueueTouch(1, TouchPhase::Began, {960, 700});
    (void)Input::Main().SetAxisOverride("Vertical", 0.5f);
    (void)Input::Main().SetAxisOverride("Horizontal", 0.3f);
    float x = 960, direction = 1;
    int frames = 0;
    for (auto _ : state) {
        WaterUsage::Instance()->currentWaterLevel = 1;
        x += direction;
        if (x > 1000 || x < 920) direction = -direction;
        if (look) Input::Main().QueueTouch(1, TouchPhase::Moved, {x, 700});
        // Walk back and forth so the player stays in the yard, the mover sweeping all the time.
        if (++frames % 240 == 0) {
            const float forward = (frames / 240) % 2 == 0 ? 0.5f : -0.5f;
            (void)Input::Main().SetAxisOverride("Vertical", forward);
        }
        Engine::Main().Frame(kFrame);
    }
    (void)Input::Main().SetAxisOverride("Vertical", std::nullopt);
    (void)Input::Main().SetAxisOverride("Horizontal", std::nullopt);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["before_game_s_per_wall_s"] = (look ? kBeforeLooking : kBeforeNotLooking)[mode];
    state.counters["cleaned_pct"] = WasherGun::totalObjectPercentgeHasBeenCleanedTextValue;
}

void BM_WalkLookSpray(benchmark::State& state) {
    Play(state, true);
}
void BM_WalkSpray(benchmark::State& state) {
    Play(state, false);
}
BENCHMARK(BM_WalkLookSpray)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_WalkSpray)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
