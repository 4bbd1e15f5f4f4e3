// The gameplay scenes' cost: loading each mode's scene, warm and cold (its time, the memory resident
// after it and the process's peak), and one frame of the game while the first gun sprays the first level's
// object, in every mode, against the 16.7 ms of a 60 fps frame: headless (game logic only), and drawn into a
// 1280 x 720 frame by the renderer on whatever OpenGL the machine has (under Xvfb, Mesa's software
// one). Mode 0's street shows the most objects at once (its ten bays), mode 1 is the largest scene
// (twenty levels), mode 2's boat is the largest object.
//
// The process's peak memory only grows, so for each scene's own peak run one mode per process:
//   content_bench --benchmark_filter='BM_LoadGameplayScene/2$'
// The drawn frames need a display: xvfb-run -a -s "-screen 0 1920x1080x24" build/dev/bench/content_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>

#include "BenchMain.hpp"
#include "HeadlessGame.hpp"
#include "core/ObjectDirt.hpp"
#include "core/WaterUsage.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/CharacterMover.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"

namespace {

using namespace jw;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;

bench::Gpu* gpu = nullptr;

// Saved progress at the first level of `mode`, then its scene (by file name: the build list is the
// app's to read).
bool Load(bench::HeadlessGame& game, int mode) {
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

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_LoadGameplayScene(benchmark::State& state) {
    bench::HeadlessGame game;
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!Load(game, mode)) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
        Engine::Main().Frame(kFrame);  // the level's set-up: its masks copied, its colliders built
    }
    state.counters["resident_MB"] = ResidentMegabytes();
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadGameplayScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The same from cold: meshes, textures and materials read and decoded again, as on the first entry.
void BM_LoadGameplaySceneCold(benchmark::State& state) {
    bench::HeadlessGame game;
    const int mode = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Main().Reset();
        AssetLibrary::Main().Clear();
        state.ResumeTiming();
        if (!Load(game, mode)) {
            state.SkipWithError("the gameplay scene did not load");
            return;
        }
        Engine::Main().Frame(kFrame);
    }
    state.counters["resident_MB"] = ResidentMegabytes();
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadGameplaySceneCold)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The first level's dirty object, and the box it fills in the world.
struct Washing {
    SceneObject* dirty = nullptr;
    Vec3 lo{0}, hi{0};
};

// The first gun spraying the first level's object from the level's start, an endless tank keeping the
// rays going, the aim sweeping over the side of the object it faces so the stamps keep landing on dirt
// (as a player washes), from 2.5 m before it; once that side is clean the level is loaded again,
// untimed.
Washing StartWashing(bench::HeadlessGame& game, int mode) {
    Washing w;
    if (!Load(game, mode)) return w;
    for (int i = 0; i < 30; ++i) Engine::Main().Frame(kFrame);
    w.dirty = Engine::Main().CurrentScene()->Find("Levels/Level 1/Dirty");
    const MeshRenderer* shape = w.dirty ? w.dirty->Get<MeshRenderer>() : nullptr;
    if (shape == nullptr || !shape->mesh) return Washing{};
    const Mat4 world = w.dirty->GetTransform().LocalToWorld();
    w.lo = Vec3(1e9f), w.hi = Vec3(-1e9f);
    for (const Vec3& p : shape->mesh->positions) {
        const Vec3 q(world * Vec4(p, 1));
        w.lo = glm::min(w.lo, q), w.hi = glm::max(w.hi, q);
    }
    // Up to the object, as the bot and a player stand to wash it: 2.5 m short of its near side.
    auto* mover = Engine::Main().CurrentScene()->FindFirst<CharacterMover>();
    const Vec3 stand((w.lo.x + w.hi.x) * 0.5f, 0, w.lo.z - 2.5f);
    for (int i = 0; i < 8 && mover != nullptr; ++i) {
        const Vec3 at = mover->Object()->GetTransform().Position();
        mover->Move({stand.x - at.x, 0, stand.z - at.z});
        Engine::Main().Frame(kFrame);
    }
    MobileInput::Instance()->ToggleUpdate();
    return w;
}

// Where the sweep aims on frame `f`: across the object's width quickly, up and down its height slowly,
// a quarter of the way into it from the side facing the player.
Vec3 SweepPoint(const Washing& w, int64_t f) {
    const float t = static_cast<float>(f) * static_cast<float>(kFrame);
    const float across = 0.5f + 0.45f * std::sin(t * 2.1f), up = 0.5f + 0.4f * std::sin(t * 0.37f);
    return {w.lo.x + (w.hi.x - w.lo.x) * across, w.lo.y + (w.hi.y - w.lo.y) * up,
            w.lo.z + (w.hi.z - w.lo.z) * 0.25f};
}

double Cleaned(const Washing& w) {
    return static_cast<double>(w.dirty->Get<ObjectDirt>()->GetDirtAmount()) * 100;
}

void FramesSpraying(benchmark::State& state, bool draw) {
    if (draw && gpu == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    bench::HeadlessGame game;
    const int mode = static_cast<int>(state.range(0));
    Washing w = StartWashing(game, mode);
    if (w.dirty == nullptr) {
        state.SkipWithError("the gameplay scene or its first level's object did not load");
        return;
    }
    const auto drawFrame = [&] {
        gpu->target->Bind();
        gpu->renderer->Draw(*Engine::Main().CurrentScene(), kWidth, kHeight);
        gpu->renderer->Finish();  // the GPU's share (here the CPU's, in software) counts too
    };
    if (draw) drawFrame();  // the first uploads out of the way
    int64_t frame = 0, reloads = 0;
    double cleaned = 0, lastCheck = 0;
    for (auto _ : state) {
        Engine::Main().CurrentScene()->FindFirst<FirstPersonController>()->AimAt(SweepPoint(w, ++frame));
        WaterUsage::Instance()->currentWaterLevel = 1;
        Engine::Main().Frame(kFrame);
        if (draw) drawFrame();
        // Every two seconds: a side washed clean (less than half a percent more) starts anew.
        if (frame % 120 != 0) continue;
        const double now = Cleaned(w);
        if (now - lastCheck >= 0.5) {
            lastCheck = now;
            continue;
        }
        state.PauseTiming();
        cleaned += now;
        ++reloads;
        w = StartWashing(game, mode);
        lastCheck = 0;
        if (draw) drawFrame();
        state.ResumeTiming();
    }
    cleaned += Cleaned(w);
    const auto kPerFrame = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["ms_per_frame"] = benchmark::Counter(1e-3, kPerFrame);
    state.counters["pct_of_60fps_frame"] = benchmark::Counter(kBudgetMs * 1e-3 / 100, kPerFrame);
    // Proof that the rays landed: the share of an object cleaned per minute of spraying.
    state.counters["pct_cleaned_per_min"] =
        cleaned / (static_cast<double>(state.iterations()) * kFrame / 60.0);
    state.counters["reloads"] = static_cast<double>(reloads);
}

void BM_FrameSprayingHeadless(benchmark::State& state) {
    FramesSpraying(state, false);
}
BENCHMARK(BM_FrameSprayingHeadless)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameSprayingDrawn1280x720(benchmark::State& state) {
    FramesSpraying(state, true);
}
BENCHMARK(BM_FrameSprayingDrawn1280x720)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

// The headless game registers the types itself, so the drawing set-up is opened here rather than
// through bench::Main.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    jw::bench::Gpu drawing;
    gpu = jw::bench::OpenGpu(drawing, "content_bench", kWidth, kHeight);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gpu = nullptr;
    return 0;
}
