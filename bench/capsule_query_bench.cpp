// The character mover's capsule queries, each way: the closed-form sweep and overlap of boxes, spheres
// and mesh triangles, and the collision library's convex cast and contact test that they replaced
// (kept behind CapsuleMethod::Library as the reference). One collider of each kind (the mesh is the
// game's saloon car), turned a little about the vertical, and 256 sweeps of the mover's capsule from a
// ring around it, most of them hitting; then a character move per iteration in a level of 50 boxes and
// spheres, and around the car close enough to slide along its body, both ways.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "app/GameTypes.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CharacterMover.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/scene/Engine.hpp"

namespace {

using namespace jw;

enum class Kind { Box, Sphere, Car };

const char* Name(Kind k) {
    return k == Kind::Box ? "box" : k == Kind::Sphere ? "sphere" : "car";
}

void AddCar(SceneObject* o) {
    auto mesh = AssetLibrary::Main().LoadMesh("meshes/car_sedan.glb");
    if (!mesh) Log::Error(mesh.error());
    o->AddComponent<MeshCollider>()->mesh = mesh ? mesh.value() : nullptr;
}
const char* Name(CapsuleMethod m) {
    return m == CapsuleMethod::Exact ? "exact" : "library";
}

// The default mover's capsule grown by its skin, as its queries use it.
const Capsule kCapsule{0.58f, 2.16f};

PhysicsWorld& Install(Kind kind) {
    Engine::Main().Reset();
    auto scene = std::make_unique<Scene>("Bench", -1);
    SceneObject* o = scene->CreateObject("Shape");
    o->GetTransform().LocalEuler({0, 30, 0});
    if (kind == Kind::Box)
        o->AddComponent<BoxCollider>()->size = {2, 1, 2};
    else if (kind == Kind::Sphere)
        o->AddComponent<SphereCollider>()->radius = 0.8f;
    else
        AddCar(o);
    Engine::Main().Install(std::move(scene));
    PhysicsWorld& world = Engine::Main().CurrentScene()->Service<PhysicsWorld>();
    world.SyncTransforms();
    return world;
}

struct Sweep {
    Vec3 from, to;
};

std::vector<Sweep> Sweeps() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), height(-1, 2), aim(-1.2f, 1.2f);
    std::vector<Sweep> out;
    for (int i = 0; i < 256; ++i) {
        const float a = angle(random);
        const Vec3 from(4 * std::cos(a), height(random), 4 * std::sin(a));
        out.push_back({from, Vec3(aim(random), aim(random), aim(random)) * 2.0f - from * 0.2f});
    }
    return out;
}

void BM_Sweep(benchmark::State& state, Kind kind, CapsuleMethod method) {
    PhysicsWorld& world = Install(kind);
    world.SetCapsuleMethod(method);
    const std::vector<Sweep> sweeps = Sweeps();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Sweep& s = sweeps[i++ % sweeps.size()];
        const auto hit = world.SweepCapsule(kCapsule, s.from, s.to);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_Overlap(benchmark::State& state, Kind kind, CapsuleMethod method) {
    PhysicsWorld& world = Install(kind);
    world.SetCapsuleMethod(method);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-1.5f, 1.5f);
    std::vector<Vec3> centres;
    for (int i = 0; i < 256; ++i) centres.emplace_back(at(random), at(random) + 0.5f, at(random));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(world.DeepestPenetration(kCapsule, centres[i++ % 256]));
}

enum class Level { Lattice, Car };

// Walks a circle with gravity on a floor: through a 7 x 7 lattice of boxes and spheres, or around the
// car, the circle cutting its corners so the capsule slides along the body.
void BM_Move(benchmark::State& state, CapsuleMethod method, Level level) {
    Engine::Main().Reset();
    auto scene = std::make_unique<Scene>("Bench", -1);
    SceneObject* floor = scene->CreateObject("Floor");
    floor->GetTransform().Position({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {60, 1, 60};
    if (level == Level::Car) AddCar(scene->CreateObject("Car"));
    for (int i = 1; i < 50 && level == Level::Lattice; ++i) {
        SceneObject* o = scene->CreateObject(fmt::format("Prop {}", i));
        o->GetTransform().Position({-9 + 3.0f * (i % 7), 0.5f, -9 + 3.0f * (i / 7)});
        o->GetTransform().LocalEuler({0, 17.0f * i, 0});
        if (i % 5 == 3)
            o->AddComponent<SphereCollider>()->radius = 0.6f;
        else
            o->AddComponent<BoxCollider>()->size = {1.2f, 1, 1.2f};
    }
    SceneObject* player = scene->CreateObject("Player");
    const float ring = level == Level::Car ? 2.5f : 6.0f;
    player->GetTransform().Position({ring, 1.08f, 0});
    CharacterMover* mover = player->AddComponent<CharacterMover>();
    Engine::Main().Install(std::move(scene));
    Engine::Main().CurrentScene()->Service<PhysicsWorld>().SetCapsuleMethod(method);
    const float dt = 1.0f / 60;
    float angle = 0;
    for (auto _ : state) {
        angle += 4 * dt / ring;
        mover->Move(Vec3(-std::sin(angle) * 4, -2, std::cos(angle) * 4) * dt);
    }
}

void Register() {
    for (CapsuleMethod method : {CapsuleMethod::Exact, CapsuleMethod::Library}) {
        for (Kind kind : {Kind::Box, Kind::Sphere, Kind::Car}) {
            benchmark::RegisterBenchmark(fmt::format("Sweep/{}/{}", Name(kind), Name(method)).c_str(),
                                         BM_Sweep, kind, method);
            benchmark::RegisterBenchmark(fmt::format("Overlap/{}/{}", Name(kind), Name(method)).c_str(),
                                         BM_Overlap, kind, method);
        }
        benchmark::RegisterBenchmark(fmt::format("Move/level_of_50/{}", Name(method)).c_str(), BM_Move,
                                     method, Level::Lattice)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(fmt::format("Move/around_car/{}", Name(method)).c_str(), BM_Move,
                                     method, Level::Car)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    jw::RegisterAllTypes();
    jw::Log::SetStandardError(false);
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    jw::Engine::Main().Reset();
    return 0;
}
