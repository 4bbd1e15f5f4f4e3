// The renderer's speed goals, on whatever OpenGL this machine has (under Xvfb: Mesa's software one).
//
// A washing tick: ten 128 x 128 brush stamps on a dirt mask, then the upload that follows and a draw.
// Uploading only the changed rectangles should cost at most 1/50 of sending the whole 1024 x 1024
// texture after each stamp, and a whole tick should stay within 1.3 times a tick that only draws.
// Stamps land either at random places on the mask or along one spray stroke (how a player washes).
// Beside those, frames per second of the demonstration scene at 1280 x 720.
//
// Run it under a display: xvfb-run -a build/dev/bench/render_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <random>

#include "BenchMain.hpp"
#include "app/GameTypes.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/desktop/RenderTarget.hpp"
#include "platform/desktop/Renderer.hpp"
#include "platform/desktop/Window.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Screen.hpp"

namespace {

using namespace jw;
using Seconds = std::chrono::duration<double>;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kStampsPerTick = 10;
constexpr int kStampSide = 128;

bench::Gpu* gpu = nullptr;

// A camera looking at a dirty quad that fills most of the frame.
const char* kStampScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -2.2], "components": [{"type": "Camera"}]},
  {"name": "Sun", "components": [{"type": "Light"}]},
  {"name": "Panel", "components": [{"type": "MeshRenderer"}]}
]})";

MeshPtr Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "bench quad";
    mesh->positions = {{-1.6f, -1, 0}, {1.6f, -1, 0}, {1.6f, 1, 0}, {-1.6f, 1, 0}};
    mesh->normals.assign(4, Vec3(0, 0, -1));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

TexturePtr DirtyMask(int side) {
    auto mask = std::make_shared<Texture>(side, side, "bench mask");
    mask->Mipmaps(false);
    std::vector<uint8_t>& bytes = mask->MutableBytes();
    for (size_t i = 0; i < bytes.size(); i += 4) bytes[i + 1] = bytes[i + 3] = 255;  // dirty all over
    return mask;
}

TexturePtr LoadStampScene(int maskSide) {
    Engine::Main().Reset();
    auto scene = SceneFile::Parse(kStampScene, "render_bench.json", "Bench", -1);
    if (!scene) {
        std::cerr << scene.error() << "\n";
        return nullptr;
    }
    Engine::Main().Install(std::move(scene.value()));
    auto* r = Engine::Main().CurrentScene()->Find("Panel")->Get<MeshRenderer>();
    r->mesh = Quad();
    r->SharedMaterial(std::make_shared<Material>("dirty_surface", "bench dirt"));
    TexturePtr mask = DirtyMask(maskSide);
    r->GetMaterial()->SetTexture("_DirtMask", mask);
    return mask;
}

void Draw() {
    gpu->target->Bind();
    gpu->renderer->Draw(*Engine::Main().CurrentScene(), kWidth, kHeight);
    gpu->renderer->Finish();
}

enum class Upload { ChangedRects, WholeAfterEachStamp };
enum class Placement { Random, Stroke };

// Where this tick's stamps go: anywhere on the mask, or a short stroke of overlapping stamps.
std::vector<PixelRect> Stamps(std::mt19937& rng, int side, Placement placement) {
    std::uniform_int_distribution<int> at(0, side - kStampSide);
    std::vector<PixelRect> out;
    const int x0 = at(rng), y0 = at(rng);
    for (int i = 0; i < kStampsPerTick; ++i) {
        if (placement == Placement::Random) {
            out.push_back({at(rng), at(rng), kStampSide, kStampSide});
        } else {
            const int x = std::min(x0 + i * kStampSide / 8, side - kStampSide);
            out.push_back({x, y0, kStampSide, kStampSide});
        }
    }
    return out;
}

bool NeedsGpu(benchmark::State& state) {
    if (gpu != nullptr) return true;
    state.SkipWithError("no window could be opened; run under a display (xvfb-run -a)");
    return false;
}

// The ten stamps of a tick, each written as the game's brush stamp writes it: the green bytes of the
// block in place, then the block marked as changed.
void StampTen(const TexturePtr& mask, std::mt19937& rng, Placement placement, Upload upload,
              std::vector<Color>& block, double* uploadSeconds) {
    const int side = mask->Width();
    const float green = block.front().g > 0.5f ? 0.0f : 1.0f;  // every tick really changes the mask
    std::fill(block.begin(), block.end(), Color{0, green, 0, 1});
    const uint8_t greenByte = Texture::ToByte(green);
    std::vector<uint8_t>& bytes = mask->MutableBytes();
    for (const PixelRect& r : Stamps(rng, side, placement)) {
        for (int y = r.y; y < r.y + r.height; ++y) {
            uint8_t* row = &bytes[(static_cast<size_t>(y) * side + r.x) * 4];
            for (int x = 0; x < r.width; ++x) row[x * 4 + 1] = greenByte;
        }
        mask->MarkDirty(r);
        if (upload == Upload::WholeAfterEachStamp) mask->MarkDirty({0, 0, side, side});
        mask->Apply();
        if (upload != Upload::WholeAfterEachStamp || uploadSeconds == nullptr) continue;
        const auto start = std::chrono::steady_clock::now();
        gpu->renderer->Upload(mask);
        gpu->renderer->Finish();
        *uploadSeconds += Seconds(std::chrono::steady_clock::now() - start).count();
    }
}

// Only the upload that follows a tick's stamps is timed (manual time); the stamps are not.
void UploadAfterStamps(benchmark::State& state, Upload upload, Placement placement) {
    if (!NeedsGpu(state)) return;
    TexturePtr mask = LoadStampScene(static_cast<int>(state.range(0)));
    if (!mask) return state.SkipWithError("the bench scene did not load");
    Draw();  // the first, whole upload out of the way
    std::mt19937 rng(7);
    std::vector<Color> block(kStampSide * kStampSide);
    int64_t texels = 0;
    for (auto _ : state) {
        double seconds = 0;
        const int64_t before = gpu->renderer->LastFrame().texelsUploaded;
        StampTen(mask, rng, placement, upload, block, &seconds);
        const auto start = std::chrono::steady_clock::now();
        gpu->renderer->Upload(mask);
        gpu->renderer->Finish();
        seconds += Seconds(std::chrono::steady_clock::now() - start).count();
        texels += gpu->renderer->LastFrame().texelsUploaded - before;
        state.SetIterationTime(seconds);
    }
    state.counters["texels_per_tick"] =
        benchmark::Counter(static_cast<double>(texels), benchmark::Counter::kAvgIterations);
    Engine::Main().Reset();
}

// A whole tick as the game runs it: the stamps, then the frame, which sends what changed.
void Tick(benchmark::State& state, bool stamps, Placement placement) {
    if (!NeedsGpu(state)) return;
    TexturePtr mask = LoadStampScene(static_cast<int>(state.range(0)));
    if (!mask) return state.SkipWithError("the bench scene did not load");
    Draw();
    std::mt19937 rng(7);
    std::vector<Color> block(kStampSide * kStampSide);
    for (auto _ : state) {
        if (stamps) StampTen(mask, rng, placement, Upload::ChangedRects, block, nullptr);
        Draw();
    }
    Engine::Main().Reset();
}

// The stamps alone, on the CPU: what a tick spends before any GL call.
void BM_StampsOnly(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TexturePtr mask = DirtyMask(side);
    std::mt19937 rng(7);
    std::vector<Color> block(kStampSide * kStampSide, Color{0, 0, 0, 1});
    for (auto _ : state) {
        for (const PixelRect& r : Stamps(rng, side, Placement::Stroke)) {
            mask->SetPixels(r.x, r.y, r.width, r.height, block);
            mask->Apply();
        }
        benchmark::DoNotOptimize(mask->TakeUploads());
    }
}

void BM_TickDrawOnly(benchmark::State& state) {
    Tick(state, false, Placement::Stroke);
}
void BM_TickStampsAndDraw(benchmark::State& state) {
    Tick(state, true, Placement::Stroke);
}
void BM_TickStampsAndDrawRandom(benchmark::State& state) {
    Tick(state, true, Placement::Random);
}
void BM_UploadChangedRects(benchmark::State& state) {
    UploadAfterStamps(state, Upload::ChangedRects, Placement::Stroke);
}
void BM_UploadChangedRectsRandom(benchmark::State& state) {
    UploadAfterStamps(state, Upload::ChangedRects, Placement::Random);
}
void BM_UploadWholeAfterEachStamp(benchmark::State& state) {
    UploadAfterStamps(state, Upload::WholeAfterEachStamp, Placement::Stroke);
}

BENCHMARK(BM_StampsOnly)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickDrawOnly)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TickStampsAndDraw)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TickStampsAndDrawRandom)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UploadChangedRects)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_UploadChangedRectsRandom)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_UploadWholeAfterEachStamp)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The demonstration scene, a frame of game and a draw at a time.
void BM_DemoSceneFrame(benchmark::State& state) {
    if (!NeedsGpu(state)) return;
    Engine::Main().Reset();
    if (Status s = Engine::Main().Builds().Read(AssetPaths::ScenesDir() / "build_list.json"); !s)
        return state.SkipWithError(s.error().c_str());
    if (Status s = Engine::Main().LoadNow("demo"); !s) return state.SkipWithError(s.error().c_str());
    for (int i = 0; i < 10; ++i) Engine::Main().Frame(1.0 / 60.0);  // warm the caches
    for (auto _ : state) {
        Engine::Main().Frame(1.0 / 60.0);
        Draw();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Engine::Main().Reset();
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    return jw::bench::Main(argc, argv, "render_bench", &gpu);
}
