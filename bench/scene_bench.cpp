// Scene loading: a scene placing the same prefab fifty times (each instance moved and one field
// overridden), read from text through the scene loader; and the same scene built in C++ through the
// SceneBuilder. The counter "prefabFilesRead" shows each prefab file is read once per load.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/GameTypes.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/detail/PrefabCache.hpp"

namespace {

std::string FiftyLampPosts() {
    std::string objects;
    for (int i = 0; i < 50; ++i)
        objects += fmt::format(
            R"({}{{"prefab": "lamp_post", "name": "Lamp Post {}", "position": [{}, 0, 4],
               "overrides": [{{"path": "Lamp", "type": "Blinker", "field": "interval", "value": {}}}]}})",
            i ? "," : "", i, i * 2, 0.5 + i * 0.01);
    return R"({"objects": [{"name": "Yard", "children": [)" + objects + "]}]}";
}

void BM_LoadSceneWithFiftyPrefabInstances(benchmark::State& state) {
    const std::string text = FiftyLampPosts();
    size_t filesRead = 0;
    for (auto _ : state) {
        auto scene = jw::SceneFile::Parse(text, "fifty.json", "Fifty", -1);
        if (!scene) state.SkipWithError(scene.error().c_str());
        filesRead = scene.value()->Prefabs()->FilesRead();
        benchmark::DoNotOptimize(scene);
    }
    state.counters["prefabFilesRead"] = static_cast<double>(filesRead);
}
BENCHMARK(BM_LoadSceneWithFiftyPrefabInstances)->Unit(benchmark::kMicrosecond);

void BM_BuildSceneWithFiftyPrefabInstancesInCode(benchmark::State& state) {
    for (auto _ : state) {
        jw::SceneBuilder b("fifty.json");
        jw::SceneBuilder::Node yard = b.Root("Yard");
        for (int i = 0; i < 50; ++i)
            yard.Prefab("lamp_post")
                .Name(fmt::format("Lamp Post {}", i))
                .Position({i * 2.0f, 0, 4})
                .Override("Lamp", "Blinker", "interval", 0.5 + i * 0.01);
        auto scene = b.Build("Fifty", -1);
        if (!scene) state.SkipWithError(scene.error().c_str());
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_BuildSceneWithFiftyPrefabInstancesInCode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    jw::RegisterAllTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
