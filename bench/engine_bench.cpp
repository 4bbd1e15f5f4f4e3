// The engine's frame overhead: a frame of many running components with empty hooks, and resuming many
// waiting timed routines.
#include <benchmark/benchmark.h>

#include "app/GameTypes.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/time/Clock.hpp"

namespace {

using namespace jw;

// The override is empty on purpose of measurement: a timed frame pays for reaching the hook and
// nothing inside it.
class EmptyHooks : public Component {
  public:
    void OnFrame() override {}
};

class Sleeper : public Component {
  public:
    void OnEnable() override { StartRoutine(Sleep()); }
    // The loop has no exit, so each routine waits again after every resume and the number waiting
    // stays the same for the whole run.
    Routine Sleep() {
        while (true) co_await NextFrame();
    }
};

// Builds whole groups only, so `count` should be a multiple of 100: 10000 gives 100 parents with
// 100 components, but 250 would give 200 while the callers' counters still divide by 250.
template <typename T>
void Populate(int count) {
    // The library may call a benchmark function several times while it settles the iteration
    // count, so each call starts from an emptied engine.
    Engine::Main().Reset();
    auto scene = std::make_unique<Scene>("Bench", -1);
    // A realistic shape: a hundred parents with a hundred children each.
    for (int p = 0; p < count / 100; ++p) {
        SceneObject* parent = scene->CreateObject("Group");
        for (int c = 0; c < 100; ++c) parent->CreateChild("Item")->AddComponent<T>();
    }
    Engine::Main().Install(std::move(scene));
    Engine::Main().Frame(1.0 / 60.0);  // first runs out of the way
}

void BM_FrameOfEmptyComponents(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Populate<EmptyHooks>(count);
    for (auto _ : state) Engine::Main().Frame(1.0 / 60.0);
    // Inverting the rate gives seconds per component: frames of 200 us over 10000 components show
    // as 20n.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Main().Reset();
}
BENCHMARK(BM_FrameOfEmptyComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Populate<Sleeper>(count);
    for (auto _ : state) Engine::Main().Frame(1.0 / 60.0);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Engine::Main().Reset();
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    jw::RegisterAllTypes();
    // Takes the library's own flags out of the arguments, so it has to precede the run that obeys
    // them.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
