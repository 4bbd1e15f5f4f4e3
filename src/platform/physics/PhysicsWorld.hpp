// PhysicsWorld: the collision world of one scene (scene.Service<PhysicsWorld>() makes it on first
// use). It holds a body for every running collider, keeps their shapes and places in step with the
// scene objects, and answers ray casts and capsule queries. There are no rigid bodies: nothing here
// moves by itself, and game code moves objects through their transforms or a CharacterMover.
//
// Syncing: each query first brings every collider up to date with its object (world position,
// rotation, scale and the collider's fields), and so does the pass after each physics step. A
// collider whose object did not change costs a comparison; a changed one a broadphase update.
//
// NOTE: objects that survive a scene load keep running without OnEnable, so their colliders join the
// next scene's world when that world is made. If something made the new world before the survivors
// arrived they stay out; re-enable them to bring them back.
#pragma once

#include <memory>
#include <optional>

#include "platform/math/Math.hpp"
#include "platform/physics/CapsuleQuery.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

class Collider;

// How mesh triangle trees store their node bounds. Quantized takes a quarter of the memory but widens
// flat triangles by a millimetre each way, so a ray skimming a flat mesh within that millimetre walks
// the whole tree; Plain keeps exact bounds. Plain is the default (see bench/physics_bench.cpp).
enum class MeshTreeLayout { Plain, Quantized };

class PhysicsWorld final : public SceneService {
  public:
    // Rays longer than this are cut to it: beyond it float hit fractions lose centimetres.
    static constexpr float kLongestRay = 10000.0f;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void AfterPhysicsStep() override { SyncTransforms(); }

    // The nearest non-trigger surface along the ray within maxDistance, after a sync. No hit for a
    // zero direction, a non-positive or non-finite distance or any non-finite input. A ray that starts
    // inside a sphere or a box does not hit it: it sees out of it, on to whatever lies beyond.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance);

    // The queries below use the colliders as of the last sync (call SyncTransforms() first if objects
    // may have moved since); a character move syncs once and then asks many of them. Colliders on
    // `ignore` and its descendants are passed through, as are triggers.

    // Raycast without the sync.
    std::optional<RaycastHit> CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                      const SceneObject* ignore = nullptr) const;
    // The first surface an upright capsule touches as its centre moves from `from` to `to`.
    std::optional<SweepHit> SweepCapsule(const Capsule& capsule, Vec3 from, Vec3 to,
                                         const SceneObject* ignore = nullptr) const;
    // The deepest overlap of a capsule centred at `center`, if any.
    std::optional<Penetration> DeepestPenetration(const Capsule& capsule, Vec3 center,
                                                  const SceneObject* ignore = nullptr);

    void SetCapsuleMethod(CapsuleMethod method) { capsuleMethod_ = method; }

    // Brings every collider's shape and place up to date with its object and fields.
    void SyncTransforms();
    // Colliders in the world (running ones, including those whose shape is unusable for now).
    size_t ColliderCount() const;
    // Changes whenever a collider joins, leaves, moves or changes shape: queries asked again with the
    // same arguments and the same version give the same answers.
    uint64_t Version() const { return version_; }
    Scene& GetScene() const { return scene_; }

    // Applies to mesh colliders whose shape is built from now on (a tree cached in the other layout
    // is rebuilt for them).
    static void SetMeshTreeLayout(MeshTreeLayout layout);
    static MeshTreeLayout GetMeshTreeLayout();

    // Called by colliders as they start and stop running.
    void Add(Collider& collider);
    void Remove(Collider& collider);

    struct Impl;

  private:
    void Sync(physics_detail::ColliderBody& body, bool unmoved);

    Scene& scene_;
    std::unique_ptr<Impl> impl_;
    uint64_t version_ = 0;
    CapsuleMethod capsuleMethod_ = CapsuleMethod::Exact;
    bool synced_ = false;
    uint64_t syncedMoves_ = 0;  // Transform::WatchedMoves() at the last sync
};

}  // namespace jw
