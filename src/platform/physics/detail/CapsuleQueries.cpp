#include "platform/physics/detail/CapsuleQueries.hpp"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/ColliderBody.hpp"
#include "platform/physics/detail/MeshQueries.hpp"
#include "platform/physics/detail/RayQuery.hpp"
#include "platform/physics/detail/RoundedShapes.hpp"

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

// A box or sphere as the capsule's centre sees it: in the collider's axes, the points within `radius`
// of a core box (boxes) or of a vertical segment (spheres), which the centre must not enter.
struct RoundedView {
    Vec3 center{0, 0, 0};
    Quat rotation{1, 0, 0, 0};  // the core's axes in the world
    bool box = false;
    Vec3 core{0, 0, 0};     // box: the core's half extents, the capsule's segment added
    Vec3 rimCore{0, 0, 0};  // box: the library box's own core, within its rounded rim
    float rim = 0;          // box: that rim's radius; sphere: the sphere's radius
    float halfSegment = 0;  // sphere: half the capsule's segment
    float radius = 0;
};

// Axes closer than this to the vertical count as vertical.
constexpr float kAxisTolerance = 1e-5f;

// How the exact queries see a box or sphere; nothing when they cannot (tilted boxes). Meshes are met
// triangle by triangle (MeshView below).
std::optional<RoundedView> ViewFor(const ColliderBody& body, const Capsule& capsule) {
    const btCollisionShape* shape = body.Object().getCollisionShape();
    const float halfSegment = 0.5f * std::max(0.0f, capsule.height - 2 * capsule.radius);
    RoundedView view;
    view.center = body.Center();
    switch (body.Built().kind) {
        case ColliderKind::Sphere: {
            view.rim = static_cast<const btSphereShape*>(shape)->getRadius();
            view.halfSegment = halfSegment;
            view.radius = capsule.radius + view.rim;
            return view;
        }
        case ColliderKind::Box: {
            view.rotation = body.Placed().rotation;
            const Vec3 up = glm::inverse(view.rotation) * Vec3(0, 1, 0);
            int axis = 0;
            for (int i = 1; i < 3; ++i)
                if (std::abs(up[i]) > std::abs(up[axis])) axis = i;
            for (int i = 0; i < 3; ++i)
                if (i != axis && std::abs(up[i]) > kAxisTolerance) return std::nullopt;
            const auto* box = static_cast<const btBoxShape*>(shape);
            view.box = true;
            view.rimCore = FromBt(box->getHalfExtentsWithoutMargin());
            view.rim = box->getMargin();
            view.core = view.rimCore;
            view.core[axis] += halfSegment;
            view.radius = capsule.radius + view.rim;
            return view;
        }
        case ColliderKind::Mesh:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RoundHit> RayAgainst(const RoundedView& v, Vec3 from, Vec3 dir, float length) {
    if (v.box) {
        const Quat toLocal = glm::inverse(v.rotation);
        auto hit = RayRoundedBox(toLocal * (from - v.center), toLocal * dir, length, v.core, v.radius);
        if (hit) hit->normal = v.rotation * hit->normal;
        return hit;
    }
    const Vec3 axis(0, v.halfSegment, 0);
    return RayRoundedSegment(from - v.center, dir, length, -axis, axis, v.radius);
}

// Where the capsule touches the collider when its centre is at `at` with contact normal `normal`: on
// the library's shape, rim included, as its cast reports it.
Vec3 ContactPoint(const RoundedView& v, Vec3 at, Vec3 normal) {
    if (!v.box) return v.center + normal * v.rim;
    const Quat toLocal = glm::inverse(v.rotation);
    const Vec3 local = glm::clamp(toLocal * (at - v.center), -v.rimCore, v.rimCore);
    return v.center + v.rotation * local + normal * v.rim;
}

std::optional<RoundOverlap> OverlapOf(const RoundedView& v, Vec3 center) {
    if (v.box) {
        const Quat toLocal = glm::inverse(v.rotation);
        auto overlap = PointInRoundedBox(toLocal * (center - v.center), v.core, v.radius);
        if (overlap) overlap->normal = v.rotation * overlap->normal;
        return overlap;
    }
    const Vec3 axis(0, v.halfSegment, 0);
    return PointInRoundedSegment(center - v.center, -axis, axis, v.radius);
}

// The capsule's box, grown a little: the broadphase's boxes are padded, this is a margin for rounding.
void CapsuleBounds(const Capsule& c, Vec3 from, Vec3 to, btVector3& low, btVector3& high) {
    const Vec3 half(c.radius + 1e-3f, 0.5f * c.height + 1e-3f, c.radius + 1e-3f);
    low = ToBt(glm::min(from, to) - half);
    high = ToBt(glm::max(from, to) + half);
}

// Visits every collider whose broadphase box meets the query's and that blocks it.
template <typename Visit>
struct Candidates final : btBroadphaseAabbCallback {
    Candidates(const SceneObject* ignore, Visit visit) : ignore(ignore), visit(visit) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (BlocksProxy(proxy, ignore))
            visit(*ColliderBody::From(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
        return true;
    }
    const SceneObject* ignore;
    Visit visit;
};

template <typename Visit>
void ForEachCandidate(const btCollisionWorld& world, btVector3 low, btVector3 high, const SceneObject* ignore,
                      Visit visit) {
    Candidates<Visit> candidates(ignore, visit);
    const_cast<btCollisionWorld&>(world).getBroadphase()->aabbTest(low, high, candidates);
}

// The library's sweep of one collider, into `nearest` if it is nearer than what it holds.
void LibrarySweep(const btCapsuleShape& shape, const btTransform& from, const btTransform& to,
                  const ColliderBody& body, NearestSweep& nearest) {
    const btCollisionObject& object = body.Object();
    btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(&object),
                                        object.getCollisionShape(), object.getWorldTransform(), nearest, 0);
}

SweepHit ToSweepHit(const NearestSweep& nearest, Vec3 motion, float length) {
    const ColliderBody* body = ColliderBody::From(nearest.object);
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

}  // namespace

std::optional<SweepHit> SweepCapsule(const btCollisionWorld& world, const Capsule& capsule, Vec3 from,
                                     Vec3 to, const SceneObject* ignore, CapsuleMethod method) {
    const Vec3 motion = to - from;
    const float length = glm::length(motion);
    if (!(length > 1e-7f) || !std::isfinite(length)) return std::nullopt;
    NearestSweep nearest(ignore);
    if (method == CapsuleMethod::Library) {
        const btCapsuleShape shape = MakeCapsule(capsule);
        world.convexSweepTest(&shape, Placement(from), Placement(to), nearest);
    } else {
        const Vec3 dir = motion / length;
        std::optional<btCapsuleShape> shape;  // made only for a collider the library must sweep
        btVector3 low, high;
        CapsuleBounds(capsule, from, to, low, high);
        ForEachCandidate(world, low, high, ignore, [&](const ColliderBody& body) {
            if (body.Built().kind == ColliderKind::Mesh) {
                const auto touch = MeshSweep(body, capsule, from, dir,
                                             static_cast<double>(nearest.m_closestHitFraction) * length);
                if (!touch || touch->distance / length >= nearest.m_closestHitFraction) return;
                nearest.m_closestHitFraction = static_cast<btScalar>(touch->distance / length);
                nearest.object = &body.Object();
                nearest.normal = ToBt(touch->normal);
                nearest.point = ToBt(touch->point);
                return;
            }
            const auto view = ViewFor(body, capsule);
            if (!view) {
                if (!shape) shape.emplace(MakeCapsule(capsule));
                return LibrarySweep(*shape, Placement(from), Placement(to), body, nearest);
            }
            const auto hit = RayAgainst(*view, from, dir, length);
            if (!hit || hit->distance / length >= nearest.m_closestHitFraction) return;
            nearest.m_closestHitFraction = hit->distance / length;
            nearest.object = &body.Object();
            nearest.normal = ToBt(hit->normal);
            nearest.point = ToBt(ContactPoint(*view, from + dir * hit->distance, hit->normal));
        });
    }
    if (nearest.object == nullptr) return std::nullopt;
    return ToSweepHit(nearest, motion, length);
}

std::optional<Penetration> DeepestPenetration(btCollisionWorld& world, const Capsule& capsule, Vec3 center,
                                              const SceneObject* ignore, CapsuleMethod method) {
    btCapsuleShape shape = MakeCapsule(capsule);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(Placement(center));
    DeepestContact deepest(&probe, ignore);
    if (method == CapsuleMethod::Library) {
        world.contactTest(&probe, deepest);
    } else {
        btVector3 low, high;
        CapsuleBounds(capsule, center, center, low, high);
        ForEachCandidate(world, low, high, ignore, [&](const ColliderBody& body) {
            const auto view = ViewFor(body, capsule);
            const bool mesh = body.Built().kind == ColliderKind::Mesh;
            if (!view && !mesh)
                return world.contactPairTest(&probe, const_cast<btCollisionObject*>(&body.Object()), deepest);
            const auto overlap = mesh ? MeshOverlap(body, capsule, center) : OverlapOf(*view, center);
            if (!overlap || overlap->depth <= deepest.deepest) return;
            deepest.deepest = overlap->depth;
            deepest.normal = ToBt(overlap->normal);
            deepest.other = &body.Object();
        });
    }
    const ColliderBody* body = ColliderBody::From(deepest.other);
    if (body == nullptr || deepest.normal.length2() < 1e-12f) return std::nullopt;
    return Penetration{glm::normalize(FromBt(deepest.normal)), deepest.deepest, &body->Owner()};
}

}  // namespace jw::physics_detail
