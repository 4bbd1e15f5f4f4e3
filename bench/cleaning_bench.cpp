// The cost of cleaning. One brush stamp of a 128-texel brush (ObjectDirt::CleanDirt, the washer gun's
// call for each ray hit) on a fully dirty area, on an already cleaned one and on one where dirty and
// clean texels alternate at random, on a 1024 and a 4096 square mask, each beside a plain copy of the
// same 128 x 128 block of texels as a yardstick. Then a whole level's cleaning headless: the cleaning
// test scene's gun spraying its ten rays ten times a second for 240 s of game time.
//
// The stamp's strength keeps each area as it is from one iteration to the next: at 0.001 a fully dirty
// texel stays above the cleaning threshold (its byte rounds back to 255), so every iteration cleans
// every texel of the disc again, with all the work a real stamp does (the texel's new value computed
// and written, the dirt counter lowered, the mask applied and handed to the material).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "app/GameTypes.hpp"
#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Engine.hpp"
#include "player/MobileInput.hpp"

namespace {

using namespace jw;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBrush = 128;
constexpr float kKeepsItDirty = 0.001f;

enum Area { kDirty, kClean, kRandom };

void Setup() {
    static const bool done = [] {
        RegisterAllTypes();
        Log::SetStandardError(false);
        static MemoryPreferencesStore store;
        PreferencesStore::SetCurrent(&store);
        return true;
    }();
    (void)done;
}

// A side x side mask, fully dirty but for the stamp's block, which holds `area`.
TexturePtr Mask(int side, Area area) {
    auto mask = std::make_shared<Texture>(side, side, "bench mask");
    std::vector<uint8_t>& bytes = mask->MutableBytes();
    for (size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i + 1] = 255;
        bytes[i + 3] = 255;
    }
    std::mt19937 rng(7);
    const int x0 = side / 2 - kBrush / 2;
    for (int y = x0; y < x0 + kBrush; ++y)
        for (int x = x0; x < x0 + kBrush; ++x) {
            uint8_t& green = bytes[(static_cast<size_t>(y) * side + x) * 4 + 1];
            if (area == kClean) green = 3;
            if (area == kRandom) green = (rng() & 1) ? 255 : 3;
        }
    return mask;
}

// A dirty object set up in a real scene, its mask the given one.
ObjectDirt* DirtyObject(TexturePtr base) {
    Setup();
    Engine::Main().Reset();
    auto scene = std::make_unique<Scene>("Bench", -1);
    SceneObject* object = scene->CreateObject("Dirty");
    object->AddComponent<MeshRenderer>()->SharedMaterial(std::make_shared<Material>("dirty_surface"));
    auto* dirt = object->AddComponent<ObjectDirt>();
    dirt->dirtMaskTextureBase = std::move(base);
    Engine::Main().Install(std::move(scene));
    Engine::Main().Frame(kFrame);  // the set-up
    return dirt;
}

void BM_CleanDirt(benchmark::State& state) {
    const auto area = static_cast<Area>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    ObjectDirt* dirt = DirtyObject(Mask(side, area));
    auto brush = std::make_shared<Texture>(kBrush, kBrush, "bench brush");
    std::fill(brush->MutableBytes().begin(), brush->MutableBytes().end(), uint8_t{255});
    for (auto _ : state) {
        dirt->CleanDirt({0.5f, 0.5f}, brush, {kBrush, kBrush}, 0, kKeepsItDirty);
        benchmark::DoNotOptimize(dirt->dirtAmount);
        (void)dirt->dirtMaskTexture->TakeUploads();  // as the renderer would, so the queue stays short
    }
    Engine::Main().Reset();
}
BENCHMARK(BM_CleanDirt)
    ->ArgNames({"area", "side"})
    ->ArgsProduct({{kDirty, kClean, kRandom}, {1024, 4096}})
    ->Unit(benchmark::kMicrosecond);

// The yardstick: the same 128 x 128 block of the same mask copied out and back, row by row.
void BM_BlockCopy(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    TexturePtr mask = Mask(side, kDirty);
    std::vector<uint8_t> block(static_cast<size_t>(kBrush) * kBrush * 4);
    uint8_t* bytes = mask->MutableBytes().data();
    const size_t rowBytes = static_cast<size_t>(kBrush) * 4;
    const int x0 = side / 2 - kBrush / 2;
    for (auto _ : state) {
        for (int r = 0; r < kBrush; ++r)
            std::memcpy(&block[r * rowBytes], bytes + (static_cast<size_t>(x0 + r) * side + x0) * 4,
                        rowBytes);
        benchmark::DoNotOptimize(block.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlockCopy)->ArgName("side")->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// 240 s of a level: the gun sprays all the time, ten rays ten times a second, the tank kept full.
void BM_LevelCleaningHeadless(benchmark::State& state) {
    Setup();
    constexpr double kLevelSeconds = 240;
    float cleaned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Main().Reset();
        if (Status s = Engine::Main().LoadNow("cleaning_test"); !s) {
            state.SkipWithError(s.error().c_str());
            return;
        }
        Engine::Main().Frame(kFrame);
        MobileInput::Instance()->IsPressureOn(true);
        state.ResumeTiming();
        for (int frame = 0; frame < static_cast<int>(kLevelSeconds * 60); ++frame) {
            WaterUsage::Instance()->currentWaterLevel = 1;
            Engine::Main().Frame(kFrame);
        }
        cleaned = WasherGun::totalObjectPercentgeHasBeenCleanedTextValue;
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(kLevelSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ball_cleaned_pct"] = cleaned;  // proof that the rays cleaned
    Engine::Main().Reset();
}
BENCHMARK(BM_LevelCleaningHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
