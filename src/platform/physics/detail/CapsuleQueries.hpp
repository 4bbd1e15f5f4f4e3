// The capsule sweep and overlap queries, on the collision library's world. Boxes whose axes include
// the vertical (any turn about it) and spheres are answered exactly in closed form (RoundedShapes),
// meshes triangle by triangle (MeshQueries); tilted boxes go through the library's convex cast and
// contact test. `Library` sends every collider through the library, as a reference for tests and
// benchmarks.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <optional>

#include "platform/physics/CapsuleQuery.hpp"

namespace jw {
class SceneObject;
}

namespace jw::physics_detail {

std::optional<SweepHit> SweepCapsule(const btCollisionWorld& world, const Capsule& capsule, Vec3 from,
                                     Vec3 to, const SceneObject* ignore,
                                     CapsuleMethod method = CapsuleMethod::Exact);
std::optional<Penetration> DeepestPenetration(btCollisionWorld& world, const Capsule& capsule, Vec3 center,
                                              const SceneObject* ignore,
                                              CapsuleMethod method = CapsuleMethod::Exact);

}  // namespace jw::physics_detail
