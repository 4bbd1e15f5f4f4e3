// The gameplay scenes' cost, headless: loading each mode's scene (with the peak memory it leaves the
// process at), and one frame of the game while spraying the largest level (mode 2's boat) with the
// first gun, against the 16.7 ms of a 60 fps frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "HeadlessGame.hpp"
#include "core/WaterUsage.hpp"
#include "platform/log/Log.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"

namespace {

using namespace jw;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

// Saved progress at the first level of `mode`, then its scene (by file name: the build list is the
// app's to read).
bool Load(jw::bench::HeadlessGame& game, int mode) {
    game.store.SetInt("currentMode", mode);
    if (Status s = Engine::Main().LoadNow("gameplay_" + std::to_string(mode)); !s) {
        Log::Error(s.error());
        return false;
    }
    return true;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadGameplayScene(benchmark::State& state) {
    jw::bench::HeadlessGame game;
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!Load(game, mode)) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
        Engine::Main().Frame(kFrame);  // the level's set-up: its masks copied, its colliders built
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadGameplayScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_FrameSprayingLargestLevel(benchmark::State& state) {
    jw::bench::HeadlessGame game;
    if (!Load(game, 2)) {
        state.SkipWithError("the harbour scene did not load");
        return;
    }
    for (int i = 0; i < 30; ++i) Engine::Main().Frame(kFrame);
    Scene* scene = Engine::Main().CurrentScene();
    scene->FindFirst<FirstPersonController>()->AimAt(
        scene->Find("Levels/Level 1/Dirty")->GetTransform().Position());
    MobileInput::Instance()->ToggleUpdate();
    for (auto _ : state) {
        WaterUsage::Instance()->currentWaterLevel = 1;  // an endless tank keeps the rays going
        Engine::Main().Frame(kFrame);
    }
    const auto kPerFrame = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["ms_per_frame"] = benchmark::Counter(1e-3, kPerFrame);
    state.counters["pct_of_60fps_frame"] = benchmark::Counter(kBudgetMs * 1e-3 / 100, kPerFrame);
}
BENCHMARK(BM_FrameSprayingLargestLevel);

}  // namespace

BENCHMARK_MAIN();
