// Dirt masks and world transforms against a phone's budget, headless, each beside a plain reference
// kept here:
// - bytes per mask texel for fifty dirty objects with 1024 x 1024 masks sharing one base (CPU working
//   copies, the base once, and the GPU copies the renderer would make), against the plain form's
//   three RGBA8 copies;
// - the set-up of those fifty masks at level start (copy and total), against copying the RGBA8 base
//   and summing its green per object;
// - world-position queries on objects six parents deep, against multiplying up the chain each time.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchMain.hpp"
#include "app/GameTypes.hpp"
#include "core/ObjectDirt.hpp"
#include "platform/desktop/TextureCache.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"

namespace {

using namespace jw;

constexpr int kObjects = 50;
constexpr int kSide = 1024;
constexpr double kTexels = double{kSide} * kSide;

TexturePtr DirtyBase() {
    auto t = std::make_shared<Texture>(kSide, kSide, "bench base mask");
    std::vector<uint8_t>& bytes = t->MutableBytes();
    for (size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i + 1] = static_cast<uint8_t>(200 + (i / 4) % 56);  // dirt that varies
        bytes[i + 3] = 255;
    }
    return t;
}

std::string Yard() {
    std::string objects;
    for (int i = 0; i < kObjects; ++i)
        objects += fmt::format(R"({}{{"name": "Dirty {}", "components": [
    {{"type": "MeshRenderer", "mesh": "meshes/uv_sphere.glb", "material": "materials/demo_dirty_car.json"}},
    {{"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_full.png"}}]}})",
                               i == 0 ? "" : ",", i);
    return "{\"objects\": [" + objects + "]}";
}

// Loads the yard with every object on `base`, ready for its first frame.
std::vector<ObjectDirt*> LoadYard(const TexturePtr& base) {
    Engine::Main().Reset();
    auto scene = SceneFile::Parse(Yard(), "mask_budget_bench.json", "Yard", -1);
    if (!scene) {
        Log::Error(scene.error());
        return {};
    }
    Engine::Main().Install(std::move(scene.value()));
    std::vector<ObjectDirt*> dirt;
    for (int i = 0; i < kObjects; ++i) {
        auto* d = Engine::Main().CurrentScene()->Find(fmt::format("Dirty {}", i))->Get<ObjectDirt>();
        d->dirtMaskTextureBase = base;
        dirt.push_back(d);
    }
    return dirt;
}

int64_t GpuBytesOf(const Texture& t) {
    const TextureCache::Layout layout = TextureCache::LayoutOf(t);
    const int64_t w = (t.Width() + layout.shift) >> layout.shift;
    const int64_t h = (t.Height() + layout.shift) >> layout.shift;
    return w * h * (layout.greenOnly ? 1 : 4);
}

// The first frame of the yard: every mask made and summed.
void BM_FiftyMasksSetUp(benchmark::State& state) {
    std::vector<ObjectDirt*> dirt;
    TexturePtr base;
    for (auto _ : state) {
        state.PauseTiming();
        base = DirtyBase();
        dirt = LoadYard(base);
        state.ResumeTiming();
        Engine::Main().Frame(1.0 / 60.0);
    }
    double cpu = static_cast<double>(base->StorageBytes()), gpu = 0;
    for (ObjectDirt* d : dirt) {
        cpu += static_cast<double>(d->dirtMaskTexture->StorageBytes());
        gpu += static_cast<double>(GpuBytesOf(*d->dirtMaskTexture));
    }
    const double texels = kTexels * kObjects;
    state.counters["cpu_bytes_per_texel"] = cpu / texels;
    state.counters["gpu_bytes_per_texel"] = gpu / texels;
    state.counters["bytes_per_texel"] = (cpu + gpu) / texels;
    // The plain form: an RGBA8 working copy and its RGBA8 GPU copy per object, the RGBA8 base once.
    state.counters["plain_bytes_per_texel"] = 4.0 + 4.0 + 4.0 / kObjects;
    state.counters["total_MB"] = (cpu + gpu) / 1e6;
    state.counters["plain_total_MB"] = (4.0 + 4.0 + 4.0 / kObjects) * texels / 1e6;
    Engine::Main().Reset();
}
BENCHMARK(BM_FiftyMasksSetUp)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain set-up of the same fifty masks: an RGBA8 copy of the base and its green summed, per object.
void BM_FiftyMasksSetUpPlainReference(benchmark::State& state) {
    const TexturePtr base = DirtyBase();
    std::vector<std::vector<uint8_t>> copies(kObjects);
    float total = 0;
    for (auto _ : state) {
        for (std::vector<uint8_t>& copy : copies) {
            copy = base->Bytes();
            total = 0;
            for (size_t i = 1; i < copy.size(); i += 4) total += Texture::FromByte(copy[i]);
        }
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        for (std::vector<uint8_t>& copy : copies) std::vector<uint8_t>().swap(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiftyMasksSetUpPlainReference)->Unit(benchmark::kMillisecond)->Iterations(3);

// Objects six parents deep; every query asks for the world position of each leaf.
struct Chain {
    std::vector<SceneObject*> leaves;
    void Build() {
        Engine::Main().Reset();
        std::string json = "{\"objects\": [";
        for (int tree = 0; tree < 20; ++tree) {
            std::string node = R"({"name": "Leaf", "position": [0.1, 0.2, 0.3]})";
            for (int depth = 0; depth < 6; ++depth)
                node = fmt::format(R"({{"name": "N", "position": [1, 0, 0], "euler": [0, 10, 5],
                                     "children": [{}]}})",
                                   node);
            json += (tree == 0 ? "" : ",") + node;
        }
        json += "]}";
        auto scene = SceneFile::Parse(json, "chain.json", "Chain", -1);
        if (!scene) return Log::Error(scene.error());
        Engine::Main().Install(std::move(scene.value()));
        for (const auto& root : Engine::Main().CurrentScene()->Roots()) {
            SceneObject* o = root.get();
            while (!o->Children().empty()) o = o->Children().front().get();
            leaves.push_back(o);
        }
    }
};

Mat4 PlainLocalToWorld(const SceneObject* o) {
    const Mat4 local = o->GetTransform().LocalMatrix();
    return o->Parent() ? PlainLocalToWorld(o->Parent()) * local : local;
}

void BM_LeafPositions(benchmark::State& state, bool plain) {
    Chain chain;
    chain.Build();
    Vec3 sum{0, 0, 0};
    for (auto _ : state)
        for (SceneObject* leaf : chain.leaves)
            sum += plain ? Vec3(PlainLocalToWorld(leaf)[3]) : leaf->GetTransform().Position();
    benchmark::DoNotOptimize(sum);
    state.counters["queries_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * chain.leaves.size()), benchmark::Counter::kIsRate);
    Engine::Main().Reset();
}
BENCHMARK_CAPTURE(BM_LeafPositions, cached, false);
BENCHMARK_CAPTURE(BM_LeafPositions, plain_reference, true);

}  // namespace

int main(int argc, char** argv) {
    return jw::bench::Main(argc, argv, "mask_budget_bench");
}
