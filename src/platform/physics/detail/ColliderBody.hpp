// ColliderBody: a collider's entry in the collision library's world: the collision object, the shape
// built from the collider's fields, and where it was last placed. Owned by the PhysicsWorld.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Result.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/detail/MeshShape.hpp"
#include "platform/physics/detail/NearTriangles.hpp"

namespace jw::physics_detail {

// An object's world place as the colliders read it.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

class ColliderBody {
  public:
    explicit ColliderBody(Collider& owner);
    ~ColliderBody();
    ColliderBody(const ColliderBody&) = delete;
    ColliderBody& operator=(const ColliderBody&) = delete;

    static ColliderBody* From(const btCollisionObject* object) {
        return object ? static_cast<ColliderBody*>(object->getUserPointer()) : nullptr;
    }

    Collider& Owner() const { return owner_; }
    btCollisionObject& Object() { return object_; }
    const btCollisionObject& Object() const { return object_; }

    // Builds the shape for `shape`. On an error the body has no shape; either way `shape` is kept as
    // what was last asked for, so an unchanged bad shape is not retried at every sync.
    Status Rebuild(const ColliderShape& shape);
    bool NeedsRebuild(const ColliderShape& shape) const { return !requested_ || !(*requested_ == shape); }
    bool HasShape() const { return active_ != nullptr; }
    const ColliderShape& Built() const { return *requested_; }
    const MeshShape* Mesh() const { return mesh_.get(); }
    // A mesh collider's triangles near its recent capsule queries (kept by the queries themselves).
    NearTriangles& Near() const { return near_; }

    void Place(const Pose& pose);
    const Pose& Placed() const { return pose_; }
    bool IsPlacedAt(const Pose& pose) const { return placed_ && pose_ == pose; }
    // The shape's centre and axes in world space (spheres and boxes).
    Vec3 Center() const { return center_; }

    // The world's bookkeeping.
    size_t index = 0;
    bool inBroadphase = false;
    uint64_t syncedStamp = 0;  // the object's world stamp at the last sync that placed it
    std::string problem;       // the last problem reported, so each is logged once

  private:
    Collider& owner_;
    btCollisionObject object_;
    std::optional<ColliderShape> requested_;
    std::shared_ptr<const MeshShape> mesh_;
    std::unique_ptr<btCollisionShape> owned_;  // after mesh_: a scaled mesh wrapper points into it
    btCollisionShape* active_ = nullptr;       // owned_, or the shared mesh tree at unit scale
    Pose pose_;
    bool placed_ = false;
    mutable NearTriangles near_;
    Vec3 center_{0, 0, 0};
};

}  // namespace jw::physics_detail
