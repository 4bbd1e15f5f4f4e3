#include "platform/physics/detail/RayQuery.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/ColliderBody.hpp"
#include "platform/physics/detail/MeshRayWalk.hpp"
#include "platform/scene/SceneObject.hpp"

namespace jw::physics_detail {

namespace {

using DVec3 = glm::dvec3;

// Möller–Trumbore, both faces; t along the (unnormalised) ray.
std::optional<double> RayTriangle(DVec3 o, DVec3 d, const DVec3 c[3]) {
    const DVec3 e1 = c[1] - c[0], e2 = c[2] - c[0];
    const DVec3 p = glm::cross(d, e2);
    const double det = glm::dot(e1, p);
    if (std::abs(det) < 1e-300) return std::nullopt;
    const DVec3 s = o - c[0];
    const double u = glm::dot(s, p) / det;
    const DVec3 q = glm::cross(s, e1);
    const double v = glm::dot(d, q) / det;
    const double tol = 1e-9;
    if (u < -tol || v < -tol || u + v > 1 + tol) return std::nullopt;
    return glm::dot(e2, q) / det;
}

// The weights of the corners at `p` (projected onto the triangle's plane), clamped into it.
DVec3 Barycentric(DVec3 p, const DVec3 c[3]) {
    const DVec3 e1 = c[1] - c[0], e2 = c[2] - c[0], w = p - c[0];
    const double d11 = glm::dot(e1, e1), d12 = glm::dot(e1, e2), d22 = glm::dot(e2, e2);
    const double dw1 = glm::dot(w, e1), dw2 = glm::dot(w, e2);
    const double denom = d11 * d22 - d12 * d12;
    if (std::abs(denom) < 1e-300) return DVec3(1, 0, 0);
    double b1 = (d22 * dw1 - d12 * dw2) / denom;
    double b2 = (d11 * dw2 - d12 * dw1) / denom;
    b1 = std::max(b1, 0.0);
    b2 = std::max(b2, 0.0);
    if (b1 + b2 > 1) {
        const double sum = b1 + b2;
        b1 /= sum;
        b2 /= sum;
    }
    return DVec3(1 - b1 - b2, b1, b2);
}

}  // namespace

bool Blocks(const Collider& collider, const SceneObject* ignore) {
    if (collider.isTrigger) return false;
    if (ignore != nullptr)
        for (const SceneObject* o = collider.Object(); o != nullptr; o = o->Parent())
            if (o == ignore) return false;
    return true;
}

std::optional<ShapeHit> IntersectSphere(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center,
                                        float radius) {
    const DVec3 oc = DVec3(origin) - DVec3(center);
    const DVec3 d(direction);
    const double r = radius;
    const double c = glm::dot(oc, oc) - r * r;
    if (c < 0) return std::nullopt;  // inside: the ray sees out of the sphere
    const double b = glm::dot(oc, d);
    const double disc = b * b - c;
    if (disc < 0 || b > 0) return std::nullopt;
    // Written this way the near root keeps its digits when the ray passes far from the centre.
    const double t = c / (-b + std::sqrt(disc));
    if (t > maxDistance) return std::nullopt;
    const DVec3 n = glm::normalize(oc + d * t);
    return ShapeHit{static_cast<float>(t), Vec3(n)};
}

std::optional<ShapeHit> IntersectBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center,
                                     Quat rotation, Vec3 halfExtents) {
    const glm::dquat inv = glm::inverse(glm::dquat(rotation));
    const DVec3 o = inv * (DVec3(origin) - DVec3(center));
    const DVec3 d = inv * DVec3(direction);
    const DVec3 h(halfExtents);
    if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return std::nullopt;  // inside
    double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-15) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        double t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
    }
    if (axis < 0 || enter > leave || enter < 0 || enter > maxDistance) return std::nullopt;
    DVec3 n(0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    return ShapeHit{static_cast<float>(enter), Vec3(glm::dquat(rotation) * n)};
}

RayQuery::RayQuery(Vec3 origin, Vec3 direction, float maxDistance, const SceneObject* ignore)
    : origin_(origin), direction_(direction), maxDistance_(maxDistance), ignore_(ignore) {
    // What the broadphase walk's box test reads, set up as the library's own ray callback does (the
    // walk's reach is the nearest hit so far, not a fixed length).
    for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
}

void RayQuery::Run(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack) {
    // Both trees, in the order the library's own ray test takes them.
    for (const btDbvt& tree : broadphase.m_sets) Walk(tree.m_root, stack);
}

void RayQuery::Walk(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack) {
    // The library's walk, node for node, but with the ray's reach cut to the nearest hit so far (a
    // little more, so that a collider hit at just that distance is still offered, as before: the later
    // of two equally near hits wins). The library's own walk keeps the whole length, so every
    // collider whose box the ray passes through is intersected, however far behind the hit.
    if (root == nullptr) return;
    const btVector3 from = ToBt(origin_);
    stack.clear();
    stack.push_back(root);
    btVector3 bounds[2];
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        bounds[0] = node->volume.Mins();
        bounds[1] = node->volume.Maxs();
        const float best = BestDistance();
        btScalar enter = 1;
        if (!btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, enter, 0, best + 1e-4f * (1 + best)))
            continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            process(static_cast<const btBroadphaseProxy*>(node->data));
        }
    }
}

bool RayQuery::process(const btBroadphaseProxy* proxy) {
    ColliderBody* body = ColliderBody::From(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (body == nullptr || !body->HasShape() || !Blocks(body->Owner(), ignore_)) return true;
    const ColliderShape& shape = body->Built();
    std::optional<ShapeHit> hit;
    switch (shape.kind) {
        case ColliderKind::Sphere:
            hit = IntersectSphere(origin_, direction_, BestDistance(), body->Center(), shape.radius);
            break;
        case ColliderKind::Box:
            hit = IntersectBox(origin_, direction_, BestDistance(), body->Center(), body->Placed().rotation,
                               shape.halfExtents);
            break;
        case ColliderKind::Mesh:
            TryMesh(*body);
            return true;
    }
    if (hit) Offer(*body, hit->distance, hit->normal);
    return true;
}

bool RayQuery::ClipToBox(Vec3 low, Vec3 high, float& enter, float& leave) const {
    // A millimetre either way, so that rounding in the clip cannot cut off a hit on the box's face.
    constexpr float kPad = 1e-3f;
    float from = enter, to = leave;
    for (int i = 0; i < 3; ++i) {
        if (direction_[i] == 0) {
            if (origin_[i] < low[i] - kPad || origin_[i] > high[i] + kPad) return false;
            continue;
        }
        float a = (low[i] - kPad - origin_[i]) / direction_[i], b = (high[i] + kPad - origin_[i]) / direction_[i];
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
    }
    if (!(from <= to)) return false;
    enter = std::max(enter, from - kPad);
    leave = std::min(leave, to + kPad);
    return enter < leave;
}

void RayQuery::Offer(ColliderBody& body, float t, Vec3 normal) {
    if (t > BestDistance()) return;
    RaycastHit hit;
    hit.distance = t;
    hit.point = origin_ + direction_ * t;
    hit.normal = normal;
    hit.collider = &body.Owner();
    hit.kind = body.Built().kind;
    best_ = hit;
}

void RayQuery::TryMesh(ColliderBody& body) {
    const MeshShape& mesh = *body.Mesh();
    // The tree is walked for the part of the ray inside the collider's box and short of the nearest
    // hit so far, and the walk shortens it further as it finds hits.
    const btBroadphaseProxy* proxy = body.Object().getBroadphaseHandle();
    float enter = 0, leave = BestDistance();
    if (proxy != nullptr && !ClipToBox(FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax), enter, leave)) return;
    const btCollisionShape* shape = body.Object().getCollisionShape();
    const btVector3 treeScale = shape->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE
                                    ? shape->getLocalScaling()
                                    : btVector3(1, 1, 1);
    MeshRayWalk nearest(ToBt(origin_ + direction_ * enter), ToBt(origin_ + direction_ * leave),
                        body.Object().getWorldTransform(), treeScale);
    nearest.Run(mesh);
    if (nearest.Triangle() < 0 || nearest.Triangle() >= static_cast<int>(mesh.TriangleCount())) return;

    // The ray in the mesh's own space: the triangle's corners are there, unscaled.
    const Pose& pose = body.Placed();
    const glm::dquat inv = glm::inverse(glm::dquat(pose.rotation));
    const DVec3 scale(pose.scale);
    const DVec3 o = (inv * (DVec3(origin_) - DVec3(pose.position))) / scale;
    const DVec3 d = (inv * DVec3(direction_)) / scale;
    Vec3 corners[3];
    mesh.Corners(nearest.Triangle(), corners);
    const DVec3 c[3] = {DVec3(corners[0]), DVec3(corners[1]), DVec3(corners[2])};
    // The tree's hit fraction is a float over the whole ray; the triangle gives the exact distance.
    double t = enter + static_cast<double>(nearest.Fraction()) * (leave - enter);
    if (auto exact = RayTriangle(o, d, c); exact && *exact >= 0) t = *exact;
    if (t > BestDistance()) return;

    DVec3 n = glm::cross(c[1] - c[0], c[2] - c[0]) / scale;  // normals take the inverse scale
    n = glm::dquat(pose.rotation) * n;
    if (glm::dot(n, DVec3(direction_)) > 0) n = -n;
    Offer(body, static_cast<float>(t), Vec3(glm::normalize(n)));
    best_->triangleIndex = nearest.Triangle();
    if (!mesh.HasUv()) return;
    const DVec3 w = Barycentric(o + d * t, c);
    Vec2 uvs[3];
    mesh.CornerUvs(nearest.Triangle(), uvs);
    best_->uv = Vec2(w.x * glm::dvec2(uvs[0]) + w.y * glm::dvec2(uvs[1]) + w.z * glm::dvec2(uvs[2]));
    best_->hasUv = true;
}

}  // namespace jw::physics_detail
