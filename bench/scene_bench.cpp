// Scene loading: a scene placing the same prefab fifty times (each instance moved and one field
// overridden), read from text through the scene loader; and the same scene built in C++ through the
// SceneBuilder. The counter "prefabFilesRead" shows each prefab file is read once per load.
// And a frame's worth of the scans the renderer, the UI's hit test and the driver make of the harbour
// scene: once by testing every component (the old way, kept here as the reference), once through the
// scene's running lists.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "app/GameTypes.hpp"
#include "platform/demo/DemoTypes.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/detail/PrefabCache.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/JoystickWidget.hpp"
#include "player/FirstPersonController.hpp"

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

// The types a frame asks for: the 3D and particle passes, the view's light and camera, the UI pass
// (canvases, graphics, joysticks, buttons), the hit test (graphics) and the driver's player.
template <typename T>
size_t ScanEveryComponent(jw::Scene& scene, bool firstOnly = false) {
    size_t n = 0;
    for (jw::Component* c : scene.OrderedComponents())
        if (auto* t = dynamic_cast<T*>(c); t && t->IsRunning()) {
            ++n;
            if (firstOnly) break;
        }
    return n;
}

size_t OldFrameScans(jw::Scene& scene) {
    return ScanEveryComponent<jw::MeshRenderer>(scene) + ScanEveryComponent<jw::ParticleSystem>(scene) +
           ScanEveryComponent<jw::Light>(scene, true) + ScanEveryComponent<jw::Camera>(scene, true) +
           ScanEveryComponent<jw::Canvas>(scene) + ScanEveryComponent<jw::Graphic>(scene) +
           ScanEveryComponent<jw::JoystickWidget>(scene) + ScanEveryComponent<jw::Button>(scene) +
           ScanEveryComponent<jw::Graphic>(scene) +
           ScanEveryComponent<jw::FirstPersonController>(scene, true);
}

template <typename T>
size_t ReadList(jw::Scene& scene, bool firstOnly = false) {
    size_t n = 0;
    for (T* t : scene.Running<T>())
        if (t->IsRunning()) {
            ++n;
            if (firstOnly) break;
        }
    return n;
}

size_t ListFrameScans(jw::Scene& scene) {
    return ReadList<jw::MeshRenderer>(scene) + ReadList<jw::ParticleSystem>(scene) +
           ReadList<jw::Light>(scene, true) + ReadList<jw::Camera>(scene, true) +
           ReadList<jw::Canvas>(scene) + ReadList<jw::Graphic>(scene) + ReadList<jw::JoystickWidget>(scene) +
           ReadList<jw::Button>(scene) + ReadList<jw::Graphic>(scene) +
           ReadList<jw::FirstPersonController>(scene, true);
}

// state.range(0): 0 scans every component, 1 reads the running lists.
void BM_FrameComponentScansOfTheHarbour(benchmark::State& state) {
    static jw::MemoryPreferencesStore store;
    jw::PreferencesStore::SetCurrent(&store);
    store.SetInt("currentMode", 2);
    if (jw::Status s = jw::Engine::Main().LoadNow("gameplay_2"); !s) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) jw::Engine::Main().Frame(1.0 / 60.0);
    jw::Scene& scene = *jw::Engine::Main().CurrentScene();
    const bool lists = state.range(0) == 1;
    size_t found = 0;
    for (auto _ : state) {
        found = lists ? ListFrameScans(scene) : OldFrameScans(scene);
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(lists ? "running lists" : "every component tested (old)");
    state.counters["components"] = static_cast<double>(scene.OrderedComponents().size());
    state.counters["found"] = static_cast<double>(found);
    jw::Engine::Main().Reset();
    jw::PreferencesStore::SetCurrent(nullptr);
}
BENCHMARK(BM_FrameComponentScansOfTheHarbour)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    jw::RegisterAllTypes();
    jw::RegisterDemoTypes();  // the lamp posts blink
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
