// The physics layer's speed. Ray casts against a flat grid mesh of 100 352 triangles (224 x 224 quads
// over 10 x 10 m): hits, two kinds of miss, and rays skimming 1 mm above the grid, which is the worst
// case of a triangle tree whose bounds are quantized; each for both tree layouts, beside a
// brute-force loop over the same triangles. Then the time of each ray alone (median hit against the
// slowest skimming ray), the tree's build time and memory, one character move in a level of 50
// colliders, and the sync pass over 50 and 500 colliders. A summary of the ratios ends the run.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/GameTypes.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CharacterMover.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/scene/Engine.hpp"

namespace {

using namespace jw;

// Times ray casts, tree builds, character moves and transform syncs, and sets the ray casts
// against a plain loop over the same triangles. Register names the benchmarks and binds their ray
// kind and tree layout. Those that need a scene reset the shared Engine::Main(), install their own
// scene there, and choose the layout before a tree is built. Grid and Rays make their data once
// and hand out references, so both layouts and the brute-force loop work on the same input.
// SummaryReporter gathers times by benchmark name, and main prints the ratios after the last run.
constexpr int kCells = 224;
constexpr float kSize = 10;
constexpr int kRays = 1024;

MeshPtr MakeGrid() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "bench grid";
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            // Runs from 0 to 1 inclusive, hence the <= in both loops: 225 x 225 vertices carry 224
            // x 224 quads. The positions span -5 to 5 m on x and z.
            const Vec2 t(static_cast<float>(i) / kCells, static_cast<float>(j) / kCells);
            mesh->positions.push_back({(t.x - 0.5f) * kSize, 0, (t.y - 0.5f) * kSize});
            mesh->normals.push_back({0, 1, 0});
            mesh->uvs.push_back(t);
        }
    // Vertices lie row by row with 225 to a row, so at(0, 1) is 225. The multiplier must stay in
    // step with the inner vertex loop above.
    auto at = [](int i, int j) { return static_cast<uint32_t>(j * (kCells + 1) + i); };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            // Both triangles of a quad share the diagonal from (i, j) to (i + 1, j + 1) and wind
            // the same way: the cross product of their first two edges points to +y, like the
            // stored normals.
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    return mesh;
}

const MeshPtr& Grid() {
    static const MeshPtr grid = MakeGrid();
    return grid;
}

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

enum class RayKind { Hit, MissAway, MissAbove, Skim };
const char* Name(RayKind k) {
    switch (k) {
        case RayKind::Hit:
            return "hit";
        case RayKind::MissAway:
            return "miss_pointing_away";
        case RayKind::MissAbove:
            return "miss_parallel_1m_above";
        case RayKind::Skim:
            return "skim_parallel_1mm_above";
    }
    return "?";
}

// Deterministic rays of one kind. Skimming rays cross the whole grid 1 mm above it at up to 30
// degrees from the x axis, so each passes over some thousands of triangles.
const std::vector<Ray>& Rays(RayKind kind) {
    // Callers hold on to the returned reference while other kinds are added, which std::map allows
    // because inserting never moves existing entries.
    static std::map<RayKind, std::vector<Ray>> cache;
    auto& rays = cache[kind];
    if (!rays.empty()) return rays;
    // A fixed seed per kind gives every run and both layouts the same rays. The draws below share
    // one generator, so adding or reordering one changes the rays that follow.
    std::mt19937 rng(1234 + static_cast<int>(kind));
    std::uniform_real_distribution<float> across(-4.9f, 4.9f), tilt(-0.3f, 0.3f), angle(-0.52f, 0.52f);
    for (int i = 0; i < kRays; ++i) {
        const float a = angle(rng), z = across(rng) * 0.5f;
        switch (kind) {
            case RayKind::Hit:
                // Starts 5 m up and leans at most 0.3 sideways per metre of descent, so the plane
                // is at most about 5.4 m away along the ray, well inside the 20 m limit of the
                // casts.
                rays.push_back({{across(rng), 5, across(rng)}, {tilt(rng), -1, tilt(rng)}});
                break;
            case RayKind::MissAway:
                rays.push_back({{across(rng), 5, across(rng)}, {tilt(rng), 1, tilt(rng)}});
                break;
            case RayKind::MissAbove:
                rays.push_back({{-6, 1, z}, {std::cos(a), 0, std::sin(a)}});
                break;
            case RayKind::Skim:
                // Starts 1 m before the grid's edge at x = -5. At the steepest angle, 0.52 rad,
                // reaching x = 5 takes 11 / cos(0.52), about 12.7 m, so the 20 m limit doesn't cut
                // a ray short above the grid.
                rays.push_back({{-6, 0.001f, z}, {std::cos(a), 0, std::sin(a)}});
                break;
        }
    }
    return rays;
}

// Leaves a scene holding only the grid collider. The layout has to be chosen before
// SyncTransforms, which builds the tree; building it here also keeps that cost out of the timed
// loops of the callers.
void InstallGrid(MeshTreeLayout layout) {
    Engine::Main().Reset();
    PhysicsWorld::SetMeshTreeLayout(layout);
    auto scene = std::make_unique<Scene>("Bench", -1);
    scene->CreateObject("Grid")->AddComponent<MeshCollider>()->mesh = Grid();
    Engine::Main().Install(std::move(scene));
    Engine::Main().CurrentScene()->Service<PhysicsWorld>().SyncTransforms();  // builds the tree
}

const char* Name(MeshTreeLayout layout) {
    return layout == MeshTreeLayout::Plain ? "plain" : "quantized";
}

void BM_Ray(benchmark::State& state, RayKind kind, MeshTreeLayout layout) {
    InstallGrid(layout);
    const std::vector<Ray>& rays = Rays(kind);
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        // Cycles through the 1024 rays, so one iteration is one cast and the time per iteration is
        // an average over the set once the loop has gone round many times.
        const Ray& r = rays[i++ % rays.size()];
        const auto hit = Physics::Raycast(r.origin, r.direction, 20);
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    // The share of casts that returned a hit, a check that the rays do what their kind says: a ray
    // parallel to the grid should add nothing here.
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Möller–Trumbore over every triangle: what the tree saves.
std::optional<float> BruteForce(const Mesh& mesh, const Ray& ray) {
    const Vec3 d = glm::normalize(ray.direction);
    // Starts at the same 20 m limit that the tree's casts use. The test below is strict, so a hit
    // at exactly 20 is not taken.
    float best = 20;
    bool found = false;
    // Written as t + 2 < size rather than t < size - 2, because the unsigned subtraction would
    // wrap on an empty index list.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]];
        const Vec3 c = mesh.positions[mesh.indices[t + 2]];
        const Vec3 e1 = b - a, e2 = c - a, p = glm::cross(d, e2);
        const float det = glm::dot(e1, p);
        // Near zero means the ray runs parallel to the triangle, and the division below would blow
        // up. Skimming rays have y = 0 in their direction and the grid is flat, so det is 0 for
        // each triangle and their brute-force time covers only the work up to this line.
        if (std::abs(det) < 1e-12f) continue;
        const float inv = 1 / det;
        const Vec3 s = ray.origin - a;
        const float u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        const Vec3 q = glm::cross(s, e1);
        const float v = glm::dot(d, q) * inv;
        if (v < 0 || u + v > 1) continue;
        const float dist = glm::dot(e2, q) * inv;
        if (dist >= 0 && dist < best) {
            best = dist;
            found = true;
        }
    }
    return found ? std::optional<float>(best) : std::nullopt;
}

void BM_BruteForce(benchmark::State& state, RayKind kind) {
    const Mesh& mesh = *Grid();
    const std::vector<Ray>& rays = Rays(kind);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BruteForce(mesh, rays[i++ % rays.size()]));
    state.SetItemsProcessed(state.iterations());
}

// Each ray timed on its own: the median hit against the slowest skimming ray.
void BM_RayTimes(benchmark::State& state, MeshTreeLayout layout) {
    InstallGrid(layout);
    using Clock = std::chrono::steady_clock;
    auto times = [](RayKind kind) {
        std::vector<double> ns;
        for (const Ray& r : Rays(kind)) {
            // The clock is read around every cast, so each sample also contains the cost of
            // reading it. That weighs more on the short hits than on the slow skims.
            const auto start = Clock::now();
            benchmark::DoNotOptimize(Physics::Raycast(r.origin, r.direction, 20));
            ns.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
        }
        std::sort(ns.begin(), ns.end());
        return ns;
    };
    std::vector<double> hit, skim;
    for (auto _ : state) {
        // Each pass replaces the lists of the one before, so the counters describe the last pass
        // only and the earlier ones serve as warm-up.
        hit = times(RayKind::Hit);
        skim = times(RayKind::Skim);
    }
    const double median = hit[hit.size() / 2];
    state.counters["hit_median_ns"] = median;
    state.counters["skim_median_ns"] = skim[skim.size() / 2];
    // With 1024 sorted samples the integer division gives index 1013, leaving ten slower samples
    // above it; the median is index 512 and the worst is index 1023.
    state.counters["skim_p99_ns"] = skim[skim.size() * 99 / 100];
    state.counters["skim_worst_ns"] = skim.back();
    state.counters["skim_p99_over_hit_median"] = skim[skim.size() * 99 / 100] / median;
}

// Small blocks and the large ones the allocator maps on their own.
size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts bytes in use inside the allocator's arenas and hblkhd those in separately
    // mapped blocks. A big tree array may land in either, so only the sum is meaningful.
    return info.uordblks + info.hblkhd;
}

// Building a tree for a mesh drops the cached trees of meshes that are gone; a throwaway triangle
// gets that done outside the measured build.
void DropExpiredTrees() {
    auto scene = std::make_unique<Scene>("Bench", -1);
    auto triangle = std::make_shared<Mesh>();
    triangle->positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    triangle->indices = {0, 1, 2};
    scene->CreateObject("Triangle")->AddComponent<MeshCollider>()->mesh = triangle;
    Engine::Main().Install(std::move(scene));
    Engine::Main().CurrentScene()->Service<PhysicsWorld>().SyncTransforms();
    Engine::Main().Reset();
}

// Building the tree for a fresh copy of the grid, and the heap it keeps (with the tree's own copy of
// the positions, indices and texture coordinates).
void BM_TreeBuild(benchmark::State& state, MeshTreeLayout layout) {
    Engine::Main().Reset();
    PhysicsWorld::SetMeshTreeLayout(layout);
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>("Bench", -1);
        // A new Mesh object each time, since a tree already cached for the shared grid would leave
        // nothing to build.
        auto mesh = std::make_shared<Mesh>(*Grid());
        scene->CreateObject("Grid")->AddComponent<MeshCollider>()->mesh = mesh;
        Engine::Main().Install(std::move(scene));
        // Read after the mesh copy and the scene exist, so that neither is counted as part of the
        // tree.
        const size_t before = HeapBytes();
        state.ResumeTiming();
        Engine::Main().CurrentScene()->Service<PhysicsWorld>().SyncTransforms();
        state.PauseTiming();
        // Both readings become double before the subtraction, because a size_t difference would
        // wrap if the heap had shrunk. Each iteration overwrites the value, so the counter shows
        // the last build.
        bytes = static_cast<double>(HeapBytes()) - static_cast<double>(before);
        Engine::Main().Reset();
        // The scene went with Reset and this is the remaining reference to the copy; both must go
        // before DropExpiredTrees can free its tree.
        mesh.reset();
        DropExpiredTrees();
        state.ResumeTiming();
    }
    state.counters["tree_MB"] = bytes / 1e6;
}

// A level of 50 colliders: a floor, 30 boxes and 18 spheres on a 7 x 7 lattice, one mesh ramp of
// the grid's kind, and a mover walking a circle through them with gravity.
void BuildLevel(Scene& scene, int colliders) {
    SceneObject* floor = scene.CreateObject("Floor");
    floor->GetTransform().Position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {60, 1, 60};
    for (int i = 1; i < colliders; ++i) {
        SceneObject* o = scene.CreateObject(fmt::format("Prop {}", i));
        // Prop 17 gets row 2 and column 3, which puts it at (0, 0.5, -3). Columns stay within
        // seven, so larger counts add rows towards +z: with 500 colliders the last row is 71, at z
        // = 204, far past the floor's edge at z = 30.
        const int row = i / 7, col = i % 7;
        o->GetTransform().Position({-9 + 3.0f * col, 0.5f, -9 + 3.0f * row});
        // Takes 3, 8, 13 and so on, which makes ten spheres and 38 boxes out of the 48 props of a
        // 49-collider level.
        if (i % 5 == 3)
            o->AddComponent<SphereCollider>()->radius = 0.6f;
        else
            o->AddComponent<BoxCollider>()->size = {1.2f, 1, 1.2f};
    }
}

void BM_Move(benchmark::State& state) {
    Engine::Main().Reset();
    auto scene = std::make_unique<Scene>("Bench", -1);
    // 49 from the level and the ramp below make the 50 of the benchmark's name.
    BuildLevel(*scene, 49);
    SceneObject* ramp = scene->CreateObject("Ramp");
    ramp->GetTransform().Position({12, 0.2f, 0});
    ramp->GetTransform().LocalEuler({0, 0, 10});
    ramp->GetTransform().LocalScale({0.5f, 1, 0.5f});
    ramp->AddComponent<MeshCollider>()->mesh = Grid();
    SceneObject* player = scene->CreateObject("Player");
    player->GetTransform().Position({6, 1.08f, 0});
    CharacterMover* mover = player->AddComponent<CharacterMover>();
    Engine::Main().Install(std::move(scene));
    const float dt = 1.0f / 60;
    float angle = 0;
    for (auto _ : state) {
        // Speed over radius: 4 m/s on a 6 m circle is 0.067 rad in 6 frames, or about 565 moves a
        // lap. The angle advances whatever the collisions do, so a blocked mover keeps being
        // pushed in changing directions.
        angle += 4 * dt / 6;
        mover->Move(Vec3(-std::sin(angle) * 4, -2, std::cos(angle) * 4) * dt);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["colliders"] =
        static_cast<double>(Engine::Main().CurrentScene()->Service<PhysicsWorld>().ColliderCount());
}

void BM_Sync(benchmark::State& state, bool moving) {
    Engine::Main().Reset();
    const int count = static_cast<int>(state.range(0));
    auto scene = std::make_unique<Scene>("Bench", -1);
    BuildLevel(*scene, count);
    Engine::Main().Install(std::move(scene));
    Scene& live = *Engine::Main().CurrentScene();
    PhysicsWorld& world = live.Service<PhysicsWorld>();
    // The first pass has every collider to take in; running it here leaves only repeat passes in
    // the loop.
    world.SyncTransforms();
    std::vector<Transform*> transforms;
    for (SceneObject* o : live.OrderedObjects()) transforms.push_back(&o->GetTransform());
    float wobble = 0;
    for (auto _ : state) {
        if (moving) {
            // Alternates between +0.01 and -0.01, starting with +0.01, so objects move in every
            // iteration yet don't drift away over a long run. The Translate calls are part of the
            // measured time.
            wobble = wobble > 0 ? -0.01f : 0.01f;
            for (Transform* t : transforms) t->Translate({wobble, 0, 0});
        }
        world.SyncTransforms();
    }
    // The two flags turn the count into elapsed time / (iterations x count). The value is in
    // seconds and is printed with a unit prefix: a pass of 1 us over 50 colliders shows as 20n.
    state.counters["ns_per_collider"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Prints the console table and keeps each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.iterations > 0)
                ns_[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations) * 1e9;
    }
    void Summarise() const {
        auto get = [&](const std::string& name) {
            auto it = ns_.find(name);
            // A benchmark left out by a filter reads as 0, which the callers use to skip its
            // lines.
            return it == ns_.end() ? 0.0 : it->second;
        };
        std::printf("\nSummary (time per ray; ratios against the same layout's hits):\n");
        for (const char* layout : {"plain", "quantized"}) {
            // These names must match the ones built in Register letter for letter. Options such as
            // Iterations or MinTime add a suffix to the reported name, so putting one on the Ray
            // or BruteForce runs would make the lookup miss.
            const double hit = get(fmt::format("Ray/hit/{}", layout));
            if (hit == 0) continue;
            for (RayKind k : {RayKind::Hit, RayKind::MissAway, RayKind::MissAbove, RayKind::Skim}) {
                const double t = get(fmt::format("Ray/{}/{}", Name(k), layout));
                std::printf("  %-10s %-26s %10.0f ns  %8.0f rays/s  x%.1f of a hit\n", layout, Name(k), t,
                            1e9 / t, t / hit);
            }
        }
        for (RayKind k : {RayKind::Hit, RayKind::Skim}) {
            const double brute = get(fmt::format("BruteForce/{}", Name(k)));
            for (const char* layout : {"plain", "quantized"}) {
                const double t = get(fmt::format("Ray/{}/{}", Name(k), layout));
                if (brute > 0 && t > 0)
                    std::printf("  brute force %-26s %10.0f ns: the %s tree is %.0f times faster\n", Name(k),
                                brute, layout, brute / t);
            }
        }
    }

  private:
    std::map<std::string, double> ns_;
};

void Register() {
    for (MeshTreeLayout layout : {MeshTreeLayout::Plain, MeshTreeLayout::Quantized}) {
        for (RayKind kind : {RayKind::Hit, RayKind::MissAway, RayKind::MissAbove, RayKind::Skim})
            benchmark::RegisterBenchmark(fmt::format("Ray/{}/{}", Name(kind), Name(layout)).c_str(), BM_Ray,
                                         kind, layout);
        benchmark::RegisterBenchmark(fmt::format("RayTimes/{}", Name(layout)).c_str(), BM_RayTimes, layout)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(fmt::format("TreeBuild/{}", Name(layout)).c_str(), BM_TreeBuild, layout)
            ->Unit(benchmark::kMillisecond);
    }
    for (RayKind kind : {RayKind::Hit, RayKind::Skim})
        benchmark::RegisterBenchmark(fmt::format("BruteForce/{}", Name(kind)).c_str(), BM_BruteForce, kind)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Move/level_of_50_colliders", BM_Move)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Sync/still", BM_Sync, false)
        ->Arg(50)
        ->Arg(500)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Sync/all_moving", BM_Sync, true)
        ->Arg(50)
        ->Arg(500)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    jw::RegisterAllTypes();
    jw::Log::SetStandardError(false);
    benchmark::Initialize(&argc, argv);
    Register();
    SummaryReporter reporter;
    // Passing a reporter replaces the library's default console one, so SummaryReporter has to
    // forward each batch to its base class for the table to appear.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Summarise();
    // The last benchmark may leave its scene installed; it is cleared here, before static objects
    // such as the shared grid are destroyed.
    jw::Engine::Main().Reset();
    return 0;
}
