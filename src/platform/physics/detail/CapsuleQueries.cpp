#include "platform/physics/detail/CapsuleQueries.hpp"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/ColliderBody.hpp"
#include "platform/physics/detail/RayQuery.hpp"

namespace jw::physics_detail {

namespace {

bool BlocksProxy(const btBroadphaseProxy* proxy, const SceneObject* ignore) {
    const ColliderBody* body =
        ColliderBody::From(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return body != nullptr && body->HasShape() && Blocks(body->Owner(), ignore);
}

// The library's capsule is the segment between the cap centres, all of it margin.
btCapsuleShape MakeCapsule(const Capsule& c) {
    return btCapsuleShape(c.radius, std::max(0.0f, c.height - 2 * c.radius));
}

struct NearestSweep final : btCollisionWorld::ConvexResultCallback {
    explicit NearestSweep(const SceneObject* ignore) : ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksProxy(proxy, ignore); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // in world space, despite the name
        return r.m_hitFraction;
    }
    const SceneObject* ignore;
    const btCollisionObject* object = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
};

struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    DeepestContact(const btCollisionObject* probe, const SceneObject* ignore)
        : probe(probe), ignore(ignore) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return BlocksProxy(proxy, ignore); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btScalar depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        // The normal points from b towards a.
        const bool probeIsA = a->getCollisionObject() == probe;
        deepest = depth;
        normal = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        return 0;
    }
    const btCollisionObject* probe;
    const SceneObject* ignore;
    btScalar deepest = 0;
    btVector3 normal{0, 0, 0};
    const btCollisionObject* other = nullptr;
};

}  // namespace

std::optional<SweepHit> SweepCapsule(const btCollisionWorld& world, const Capsule& capsule, Vec3 from,
                                     Vec3 to, const SceneObject* ignore) {
    const Vec3 motion = to - from;
    const float length = glm::length(motion);
    if (!(length > 1e-7f) || !std::isfinite(length)) return std::nullopt;
    const btCapsuleShape shape = MakeCapsule(capsule);
    NearestSweep nearest(ignore);
    world.convexSweepTest(&shape, Placement(from), Placement(to), nearest);
    const ColliderBody* body = ColliderBody::From(nearest.object);
    if (body == nullptr) return std::nullopt;
    SweepHit hit;
    hit.distance = nearest.m_closestHitFraction * length;
    hit.point = FromBt(nearest.point);
    Vec3 n = FromBt(nearest.normal);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : -motion / length;
    if (glm::dot(n, motion) > 0) n = -n;  // it was met moving into it, so it faces the motion
    hit.normal = n;
    hit.collider = &body->Owner();
    return hit;
}

std::optional<Penetration> DeepestPenetration(btCollisionWorld& world, const Capsule& capsule, Vec3 center,
                                              const SceneObject* ignore) {
    btCapsuleShape shape = MakeCapsule(capsule);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(Placement(center));
    DeepestContact deepest(&probe, ignore);
    world.contactTest(&probe, deepest);
    const ColliderBody* body = ColliderBody::From(deepest.other);
    if (body == nullptr || deepest.normal.length2() < 1e-12f) return std::nullopt;
    return Penetration{glm::normalize(FromBt(deepest.normal)), deepest.deepest, &body->Owner()};
}

}  // namespace jw::physics_detail
