// RayQuery: one ray cast through the world's broadphase. Spheres and boxes are intersected exactly
// here; mesh colliders go through the library's triangle tree, then the hit triangle is intersected
// again in mesh space to get an exact point and the barycentric weights for its texture coordinate.
//
// NOTE: the library's own convex ray test stops within a millimetre of the surface and rounds box
// corners by the collision margin; grazing rays and texture lookups need better than that.
#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

#include <optional>
#include <vector>

#include "platform/physics/RaycastHit.hpp"

struct btDbvtBroadphase;
struct btDbvtNode;

namespace jw {
class SceneObject;
}

namespace jw::physics_detail {

class ColliderBody;

class RayQuery final : public btBroadphaseRayCallback {
  public:
    // `direction` has unit length; `maxDistance` is positive and finite.
    RayQuery(Vec3 origin, Vec3 direction, float maxDistance, const SceneObject* ignore);

    // Walks the broadphase's trees in the library's own order, passing over the nodes the ray meets
    // only beyond the nearest hit so far. `stack` is scratch space kept by the caller.
    void Run(const btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack);
    bool process(const btBroadphaseProxy* proxy) override;
    const std::optional<RaycastHit>& Hit() const { return best_; }

  private:
    void Walk(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack);
    void Offer(ColliderBody& body, float t, Vec3 normal);
    void TryMesh(ColliderBody& body);
    // Narrows [enter, leave] along the ray to where it lies inside the box (a little grown); false
    // when no part of it does.
    bool ClipToBox(Vec3 low, Vec3 high, float& enter, float& leave) const;
    float BestDistance() const { return best_ ? best_->distance : maxDistance_; }

    Vec3 origin_;
    Vec3 direction_;
    float maxDistance_;
    const SceneObject* ignore_;
    std::optional<RaycastHit> best_;
};

// Exact intersections, exposed for tests of the edge cases. Both return the distance along the ray
// and the outward normal, or nothing for a miss, a hit beyond maxDistance or an origin inside.
struct ShapeHit {
    float distance = 0;
    Vec3 normal{0, 0, 0};
};
std::optional<ShapeHit> IntersectSphere(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center,
                                        float radius);
std::optional<ShapeHit> IntersectBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 center,
                                     Quat rotation, Vec3 halfExtents);

// Colliders on `ignore` or below it are passed through, as are triggers.
bool Blocks(const Collider& collider, const SceneObject* ignore);

}  // namespace jw::physics_detail
