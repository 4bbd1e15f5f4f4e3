// The capsule sweep and overlap queries, on the collision library's world.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <optional>

#include "platform/physics/CapsuleQuery.hpp"

namespace jw {
class SceneObject;
}

namespace jw::physics_detail {

std::optional<SweepHit> SweepCapsule(const btCollisionWorld& world, const Capsule& capsule, Vec3 from,
                                     Vec3 to, const SceneObject* ignore);
std::optional<Penetration> DeepestPenetration(btCollisionWorld& world, const Capsule& capsule, Vec3 center,
                                              const SceneObject* ignore);

}  // namespace jw::physics_detail
