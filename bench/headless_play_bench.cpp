// Headless play speed: game seconds per wall second while the player walks, looks and sprays, in each
// gameplay scene at its first level, a fixed 1/60 s frame at a time (as headless runs step). The look
// is a finger dragging to and fro over open screen, the spray is the pressure switched on with an
// endless tank. Two walks: about the yard (the stick forward and a little sideways, then back the same
// way, so the player stays in the yard), and against the level's dirty object (turned to face it four
// times a second, the stick forward and sideways, the side changing every four seconds), so the player
// slides round its body as a player washing it up close does.
//
// Beside each figure, `before_game_s_per_wall_s` is the same benchmark's figure on this machine (release
// build) at commit f48b353, before the mover's capsule queries met boxes, spheres and mesh triangles in
// closed form, the look-up of components by kind remembered each concrete kind, the hit test laid each
// widget out once and the physics sync skipped reading transforms while none it watches had moved; so
// a run shows the change without a second build. The goal is 3 000 game seconds per wall second
// (5.5 us a frame).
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
enum class Walk { AboutTheYard, AlongTheObject };
// Game seconds per wall second before the change, per mode (see the header comment).
constexpr double kBeforeLooking[4] = {684, 761, 782, 766};
constexpr double kBeforeNotLooking[4] = {1374, 1749, 1708, 1770};
constexpr double kBeforeAlongTheObject[4] = {76, 103, 257, 225};

SceneObject* DirtyObject() {
    return Engine::Main().CurrentScene()->Find("Levels/Level 1/Dirty");
}

bool Start(jw::bench::HeadlessGame& game, int mode) {
    game.store.SetInt("currentMode", mode);
    if (Status s = Engine::Main().LoadNow("gameplay_" + std::to_string(mode)); !s) {
        Log::Error(s.error());
        return false;
    }
    for (int i = 0; i < 90; ++i) Engine::Main().Frame(kFrame);  // set-up and the walk-in hold done
    Scene* scene = Engine::Main().CurrentScene();
    scene->FindFirst<FirstPersonController>()->AimAt(DirtyObject()->GetTransform().Position());
    MobileInput::Instance()->ToggleUpdate();
    return true;
}

// The stick for the walk, changed every four seconds (240 frames).
void Steer(Walk walk, int frames) {
    const float way = (frames / 240) % 2 == 0 ? 1.0f : -1.0f;
    const bool along = walk == Walk::AlongTheObject;
    (void)Input::Main().SetAxisOverride("Vertical", along ? 0.8f : 0.5f * way);
    (void)Input::Main().SetAxisOverride("Horizontal", along ? 0.6f * way : 0.3f * way);
}

// `look` drags a finger; without it the frame has no UI hit test to make.
void Play(benchmark::State& state, bool look, Walk walk) {
    jw::bench::HeadlessGame game;
    const int mode = static_cast<int>(state.range(0));
    if (!Start(game, mode)) return state.SkipWithError("the gameplay scene did not load");
    if (look) Input::Main().QueueTouch(1, TouchPhase::Began, {960, 700});
    int frames = 0;
    Steer(walk, frames);
    float x = 960, direction = 1;
    for (auto _ : state) {
        WaterUsage::Instance()->currentWaterLevel = 1;
        x += direction;
        if (x > 1000 || x < 920) direction = -direction;
        if (look) Input::Main().QueueTouch(1, TouchPhase::Moved, {x, 700});
        if (++frames % 240 == 0) Steer(walk, frames);
        // Kept facing the object, so the stick's forward keeps pressing the player against it.
        if (walk == Walk::AlongTheObject && frames % 15 == 0)
            Engine::Main().CurrentScene()->FindFirst<FirstPersonController>()->AimAt(
                DirtyObject()->GetTransform().Position());
        Engine::Main().Frame(kFrame);
    }
    (void)Input::Main().SetAxisOverride("Vertical", std::nullopt);
    (void)Input::Main().SetAxisOverride("Horizontal", std::nullopt);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["before_game_s_per_wall_s"] =
        (walk == Walk::AlongTheObject ? kBeforeAlongTheObject : look ? kBeforeLooking : kBeforeNotLooking)[mode];
    // How far the walk kept the player from the object's centre, so a run shows it stayed close.
    const Vec3 player = Engine::Main().CurrentScene()->FindFirst<FirstPersonController>()->GetTransform().Position();
    state.counters["end_m_from_object"] = glm::length(player - DirtyObject()->GetTransform().Position());
    state.counters["cleaned_pct"] = WasherGun::totalObjectPercentgeHasBeenCleanedTextValue;
}

void BM_WalkLookSpray(benchmark::State& state) {
    Play(state, true, Walk::AboutTheYard);
}
void BM_WalkSpray(benchmark::State& state) {
    Play(state, false, Walk::AboutTheYard);
}
void BM_AlongTheObjectLookSpray(benchmark::State& state) {
    Play(state, true, Walk::AlongTheObject);
}
BENCHMARK(BM_WalkLookSpray)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_WalkSpray)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_AlongTheObjectLookSpray)->ArgName("mode")->DenseRange(0, 3)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
