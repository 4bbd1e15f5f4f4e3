/*
 * Turns a collider's requested shape into a Bullet collision shape and places the body's collision
 * object in the world. Rebuild drops the old shape, then makes a sphere, a box or a view of a
 * cached mesh tree; a failed build leaves the body without a shape. Place moves the object by the
 * offset kept from the last Rebuild, so a changed offset takes effect only at the next Place, even
 * for an unchanged pose.
 */
#include "platform/physics/detail/ColliderBody.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/MeshShapeCache.hpp"

namespace jw::physics_detail {

namespace {

// Below this a shape is a point or a sheet, which the convex routines cannot take.
constexpr float kSmallest = 1e-6f;
// Boxes keep a thin rounded rim for the capsule sweeps; the exact faces are used by ray casts.
constexpr float kBoxMargin = 0.01f;

bool Positive(float v) {
    return std::isfinite(v) && v > kSmallest;
}

Result<std::unique_ptr<btCollisionShape>> MakeSphere(const ColliderShape& s) {
    if (!Positive(s.radius))
        return Error{
            fmt::format("its radius with the world scale applied is {}, not a positive number", s.radius)};
    return std::unique_ptr<btCollisionShape>(std::make_unique<btSphereShape>(s.radius));
}

Result<std::unique_ptr<btCollisionShape>> MakeBox(const ColliderShape& s) {
    const Vec3 h = s.halfExtents;
    if (!Positive(h.x) || !Positive(h.y) || !Positive(h.z))
        return Error{
            fmt::format("its size with the world scale applied is ({}, {}, {}), not positive on every axis",
                        2 * h.x, 2 * h.y, 2 * h.z)};
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    // The margin stays within half the thinnest half extent: 0.5 on every axis gives 0.01, but a
    // half extent of 0.004 gives 0.002.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({h.x, h.y, h.z})));
    return std::unique_ptr<btCollisionShape>(std::move(box));
}

}  // namespace

ColliderBody::ColliderBody(Collider& owner) : owner_(owner) {
    // ColliderBody::From reads this pointer to get from a query's collision object back to the
    // body.
    object_.setUserPointer(this);
    object_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
}

ColliderBody::~ColliderBody() = default;

Status ColliderBody::Rebuild(const ColliderShape& shape) {
    // Stored before anything can fail, so NeedsRebuild stays false for a bad shape until the
    // request changes.
    requested_ = shape;
    near_.Clear();
    active_ = nullptr;
    // The object lets go of the shape before it is freed, and the scaled wrapper goes before the
    // mesh whose tree it points to.
    object_.setCollisionShape(nullptr);
    owned_.reset();
    mesh_.reset();
    if (!Finite(shape.offset)) return Error{"its center is not finite"};
    Result<std::unique_ptr<btCollisionShape>> made = Error{""};
    switch (shape.kind) {
        case ColliderKind::Sphere:
            made = MakeSphere(shape);
            break;
        case ColliderKind::Box:
            made = MakeBox(shape);
            break;
        case ColliderKind::Mesh: {
            const Vec3 s = shape.scale;
            if (!shape.mesh) return Error{"it has no mesh"};
            // Only the magnitude counts, so a mirroring scale such as (-1, 1, 1) passes and gets
            // the scaled wrapper below.
            if (!Finite(s) || std::abs(s.x) < kSmallest || std::abs(s.y) < kSmallest ||
                std::abs(s.z) < kSmallest)
                return Error{fmt::format("its world scale ({}, {}, {}) flattens it", s.x, s.y, s.z)};
            auto tree = MeshShapeCache::Main().Get(shape.mesh);
            if (!tree) return Error{tree.error()};
            mesh_ = tree.value();
            if (s == Vec3(1, 1, 1)) {
                // owned_ stays empty here; mesh_ keeps the shared tree alive.
                active_ = mesh_->Tree();  // the shared tree as it is: the library's fastest path
                object_.setCollisionShape(active_);
                return {};
            }
            made = std::unique_ptr<btCollisionShape>(
                std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->Tree(), ToBt(s)));
            break;
        }
    }
    if (!made) return Error{made.error()};
    owned_ = std::move(made.value());
    active_ = owned_.get();
    object_.setCollisionShape(active_);
    return {};
}

void ColliderBody::Place(const Pose& pose) {
    pose_ = pose;
    placed_ = true;
    const Vec3 offset = requested_ ? requested_->offset : Vec3(0, 0, 0);
    // The offset is turned but not scaled by the pose, so it must arrive with the world scale
    // already applied.
    center_ = pose.position + pose.rotation * offset;
    object_.setWorldTransform(Placement(center_, pose.rotation));
}

}  // namespace jw::physics_detail
