// A phone's frame budget, on whatever OpenGL this machine has (under Xvfb: Mesa's software one), at
// 1280 x 720 with the shipped render scale setting (the 3D scene drawn at that share and stretched,
// the HUD at full size), in the four gameplay scenes at their first level, the sandbox yard and a
// synthetic yard of fifty dirty objects with 1024 x 1024 masks on a wide ground:
// - pixels shaded per screen pixel (fragment shader invocations from the GL pipeline statistics query,
//   over the frame's pixel count), the whole frame and each stage of it (world, stretch, HUD), beside
//   the 1.5 the goal allows;
// - the first frame after a scene's load, in a renderer of its own, against the median of the frames
//   that follow it, with the draw of the load frame before it and the GPU texture memory after it (the hitch
//   at level start: mask set-up, first uploads, shader compiles), and the resident memory the loaded
//   scene added; beside it the same first frame drawn a second time (what its picture costs without
//   first-use work: the part no warm-up can remove) and the second frame, in which the level shown by
//   the first one runs its own set-up (its dirt masks' working copies, the player's start point);
// - a frame while the gun sprays a dirty car up close, update and draw together.
// Each figure is printed as a counter; the same program built from the tree before a change gives the
// "before" figures.
//
// Run it under a display: xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/bench/frame_budget_bench
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchMain.hpp"
#include "app/GameTypes.hpp"
#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/base/Settings.hpp"
#include "platform/desktop/GlObject.hpp"
#include "platform/desktop/RenderTarget.hpp"
#include "platform/desktop/Renderer.hpp"
#include "platform/desktop/Window.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Screen.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"

namespace {

using namespace jw;
using Seconds = std::chrono::duration<double>;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrame = 1.0 / 60.0;

bench::Gpu* gpu = nullptr;

// Fifty dirty spheres in rows in front of the camera, on the sandbox's ground, with a wall behind them:
// most of the screen is covered more than once.
std::string DirtyYard() {
    std::string objects = R"(
  {"name": "Camera", "position": [0, 1.7, -6], "euler": [8, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Sun", "components": [{"type": "Light"}]},
  {"name": "Ground", "components": [
    {"type": "MeshRenderer", "mesh": "meshes/ground.glb", "material": "materials/sandbox_ground.json"}]},
  {"name": "Wall", "position": [0, 0, 14], "components": [
    {"type": "MeshRenderer", "mesh": "meshes/wall.glb", "material": "materials/sandbox_wall.json"}]})";
    for (int i = 0; i < 50; ++i) {
        const float x = static_cast<float>(i % 10 - 5) * 1.6f + 0.8f;
        const float z = static_cast<float>(i / 10) * 2.5f;
        objects += fmt::format(R"(,
  {{"name": "Dirty {}", "position": [{}, 1, {}], "components": [
    {{"type": "MeshRenderer", "mesh": "meshes/uv_sphere.glb", "material": "materials/demo_dirty_car.json"}},
    {{"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_full.png",
     "remainingDirtGlowColor": [1, 0.8, 0.2, 1], "remainingDirtGlowAmountTimeSpeed": 2}}]}})",
                               i, x, z);
    }
    return "{\"objects\": [" + objects + "]}";
}

// The 1024 x 1024 base mask the yard's objects share (dirty all over), as a loaded asset would be.
TexturePtr BigMask() {
    static TexturePtr mask = [] {
        auto t = std::make_shared<Texture>(1024, 1024, "bench mask 1024");
        std::vector<uint8_t>& bytes = t->MutableBytes();
        for (size_t i = 0; i < bytes.size(); i += 4) bytes[i + 1] = bytes[i + 3] = 255;
        return t;
    }();
    return mask;
}

Status LoadYard() {
    Engine::Main().Reset();
    auto scene = SceneFile::Parse(DirtyYard(), "frame_budget_bench.json", "Yard", -1);
    if (!scene) return Error{scene.error()};
    Engine::Main().Install(std::move(scene.value()));
    for (int i = 0; i < 50; ++i)
        Engine::Main()
            .CurrentScene()
            ->Find(fmt::format("Dirty {}", i))
            ->Get<ObjectDirt>()
            ->dirtMaskTextureBase = BigMask();
    return {};
}

Status Load(const std::string& which) {
    if (which == "yard") return LoadYard();
    Engine::Main().Reset();
    if (Status s = Engine::Main().Builds().Read(AssetPaths::ScenesDir() / "build_list.json"); !s) return s;
    return Engine::Main().LoadNow(which);
}

void Draw() {
    gpu->target->Bind();
    gpu->renderer->Draw(*Engine::Main().CurrentScene(), kWidth, kHeight);
    gpu->renderer->Finish();
}

// The process's resident memory in MB (software OpenGL keeps its textures there too).
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Shaders compiled before the first frame, as the game does when its window opens (where the renderer
// can; a build without WarmUp compiles them at first use).
template <typename R>
auto WarmUpIfAble(R& renderer, int) -> decltype(renderer.WarmUp(), void()) {
    renderer.WarmUp();
}
template <typename R>
void WarmUpIfAble(R&, long) {}

// The render scale the game draws at by default, as the window applies it.
void ApplyRenderScale() {
    if (Settings::Main().Has("render.scale"))
        gpu->renderer->RenderScale(
            Renderer::SceneScaleFor(static_cast<float>(Settings::Main().GetNumber("render.scale")), kWidth));
}

bool NeedsGpu(benchmark::State& state) {
    if (gpu != nullptr) return true;
    state.SkipWithError("no window could be opened; run under a display (xvfb-run -a)");
    return false;
}

double PerPixel(int64_t invocations) {
    return static_cast<double>(invocations) / (double{kWidth} * kHeight);
}

void BM_ShadedPerPixel(benchmark::State& state, const std::string& scene) {
    if (!NeedsGpu(state)) return;
    if (!gpu->renderer->CountFragments(true))
        return state.SkipWithError("this OpenGL has no pipeline statistics query");
    if (Status s = Load(scene); !s) return state.SkipWithError(s.error().c_str());
    for (int i = 0; i < 10; ++i) {
        Engine::Main().Frame(kFrame);
        Draw();
    }
    RenderStats stats;
    for (auto _ : state) {
        Engine::Main().Frame(kFrame);
        Draw();
        stats = gpu->renderer->LastFrame();
    }
    gpu->renderer->CountFragments(false);
    state.counters["shaded_per_pixel"] =
        PerPixel(stats.fragmentsWorld + stats.fragmentsStretch + stats.fragmentsUi);
    state.counters["world"] = PerPixel(stats.fragmentsWorld);
    state.counters["stretch"] = PerPixel(stats.fragmentsStretch);
    state.counters["hud"] = PerPixel(stats.fragmentsUi);
    state.counters["allowed"] = 1.5;
    Engine::Main().Reset();
}
BENCHMARK_CAPTURE(BM_ShadedPerPixel, gameplay_0, std::string("gameplay_0"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadedPerPixel, gameplay_1, std::string("gameplay_1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadedPerPixel, gameplay_2, std::string("gameplay_2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadedPerPixel, gameplay_3, std::string("gameplay_3"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadedPerPixel, sandbox, std::string("sandbox"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShadedPerPixel, yard50, std::string("yard"))->Unit(benchmark::kMillisecond);

// The load, then the first frame (set-up of every component and the draw that uploads what it needs)
// timed apart from the thirty frames after it.
void BM_FirstFrameAgainstMedian(benchmark::State& state, const std::string& scene) {
    if (!NeedsGpu(state)) return;
    double first = 0, firstUpdate = 0, firstAgain = 0, second = 0, median = 0, resident = 0, firstTexels = 0,
           loadDraw = 0, gpuTextures = 0;
    for (auto _ : state) {
        Engine::Main().Reset();
        // A renderer of its own, as a fresh game's, so what other benchmarks sent does not hide the
        // uploads; its shaders warmed as the window does before the first scene.
        gpu->renderer = std::make_unique<Renderer>();
        WarmUpIfAble(*gpu->renderer, 0);
        ApplyRenderScale();
        const double residentBefore = ResidentMb();
        if (Status s = Load(scene); !s) return state.SkipWithError(s.error().c_str());
        // The game draws the new scene at the end of the frame that loaded it, behind the loading
        // panel, before any of its components has run.
        auto start = std::chrono::steady_clock::now();
        Draw();
        loadDraw = Seconds(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        Engine::Main().Frame(kFrame);
        firstUpdate = Seconds(std::chrono::steady_clock::now() - start).count();
        Draw();
        first = Seconds(std::chrono::steady_clock::now() - start).count();
        firstTexels = static_cast<double>(gpu->renderer->LastFrame().texelsUploaded);
        start = std::chrono::steady_clock::now();
        Draw();
        firstAgain = Seconds(std::chrono::steady_clock::now() - start).count();
        std::vector<double> frames;
        for (int i = 0; i < 30; ++i) {
            start = std::chrono::steady_clock::now();
            Engine::Main().Frame(kFrame);
            Draw();
            frames.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
        }
        second = frames.front();
        std::nth_element(frames.begin(), frames.begin() + 15, frames.end());
        median = frames[15];
        resident = ResidentMb() - residentBefore;
        gpuTextures = static_cast<double>(gpu->renderer->GpuTextureBytes()) / 1e6;
    }
    state.counters["first_ms"] = first * 1e3;
    state.counters["first_update_ms"] = firstUpdate * 1e3;
    state.counters["median_ms"] = median * 1e3;
    state.counters["first_over_median"] = first / median;
    state.counters["first_again_ms"] = firstAgain * 1e3;
    state.counters["second_ms"] = second * 1e3;
    state.counters["second_over_median"] = second / median;
    state.counters["allowed"] = 2;
    // The same benchmark's median of three runs on this machine before the load made the glyph
    // atlases of hidden texts and drew the dirt masks' working copies (nothing recorded for the other
    // scenes). Before the renderer sent a scene's hidden objects at its first draw, the first frame
    // stood at 3.04, 1.56, 3.08 and 1.74 times the median.
    static const std::map<std::string, std::pair<double, double>> kBefore = {{"gameplay_0", {1.81, 1.26}},
                                                                             {"gameplay_1", {1.36, 1.19}},
                                                                             {"gameplay_2", {2.08, 1.68}},
                                                                             {"gameplay_3", {1.24, 1.31}}};
    if (auto it = kBefore.find(scene); it != kBefore.end()) {
        state.counters["before_first_over_median"] = it->second.first;
        state.counters["before_second_over_median"] = it->second.second;
    }
    state.counters["first_texels_uploaded"] = firstTexels;
    state.counters["load_draw_ms"] = loadDraw * 1e3;
    state.counters["gpu_texture_MB"] = gpuTextures;
    state.counters["resident_MB_added"] = resident;
    Engine::Main().Reset();
}
BENCHMARK_CAPTURE(BM_FirstFrameAgainstMedian, gameplay_0, std::string("gameplay_0"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrameAgainstMedian, gameplay_1, std::string("gameplay_1"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrameAgainstMedian, gameplay_2, std::string("gameplay_2"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrameAgainstMedian, gameplay_3, std::string("gameplay_3"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrameAgainstMedian, sandbox, std::string("sandbox"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FirstFrameAgainstMedian, yard50, std::string("yard"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A frame while the gun sprays the dirty car of the first gameplay scene from close by (the jet and
// spray aimed along the rays every frame, the splash, the wet sheen, the stamps and their uploads),
// update and draw together: the median and the slowest of 120 frames.
void BM_SprayingFrame(benchmark::State& state, const std::string& scene) {
    if (!NeedsGpu(state)) return;
    double median = 0, slowest = 0;
    for (auto _ : state) {
        if (Status s = Load(scene); !s) return state.SkipWithError(s.error().c_str());
        for (int i = 0; i < 20; ++i) {  // the start routine places the player
            Engine::Main().Frame(kFrame);
            Draw();
        }
        SceneObject* body = Engine::Main().CurrentScene()->Find("Player/Body");
        MobileInput* input = MobileInput::Instance();
        if (input == nullptr) return state.SkipWithError("the scene has no touch controls to spray with");
        if (body != nullptr) body->GetTransform().Translate(body->GetTransform().Forward() * 3.0f);
        // Looking a little down, at the rear window rather than over the roof.
        if (auto* look = body ? body->Get<FirstPersonController>() : nullptr)
            look->rotationY = look->currentRotationY = 12;
        input->IsPressureOn(true);
        std::vector<double> frames;
        for (int i = 0; i < 120; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Engine::Main().Frame(kFrame);
            Draw();
            frames.push_back(Seconds(std::chrono::steady_clock::now() - start).count());
        }
        slowest = *std::max_element(frames.begin(), frames.end());
        std::nth_element(frames.begin(), frames.begin() + 60, frames.end());
        median = frames[60];
        // Mask texels' worth of dirt the rays took off meanwhile: the stamps are part of the frame.
        const WasherGun* gun = Engine::Main().CurrentScene()->FindFirst<WasherGun>();
        const ObjectDirt* dirt = gun ? gun->objectDirt.Get() : nullptr;
        state.counters["dirt_removed"] = dirt ? dirt->dirtAmountTotal - dirt->dirtAmount : 0.0;
    }
    state.counters["median_ms"] = median * 1e3;
    state.counters["slowest_ms"] = slowest * 1e3;
    Engine::Main().Reset();
}
BENCHMARK_CAPTURE(BM_SprayingFrame, gameplay_0, std::string("gameplay_0"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_SprayingFrame, aim_test, std::string("aim_test_spraying"))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return jw::bench::Main(argc, argv, "frame_budget_bench", &gpu, [] {
        if (gpu == nullptr) return;
        WarmUpIfAble(*gpu->renderer, 0);
        (void)Settings::Main().Load(AssetPaths::DataRoot() / "settings.json", {});
        ApplyRenderScale();
    });
}
