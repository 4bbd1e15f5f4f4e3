/*
 * Forwards a ray cast to the current scene's physics world, which syncs its colliders first.
 */
#include "platform/physics/Physics.hpp"

#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Engine.hpp"

namespace jw {

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return std::nullopt;
    // The first use in a scene also creates its world.
    return scene->Service<PhysicsWorld>().Raycast(origin, direction, maxDistance);
}

}  // namespace jw
