// Physics: queries on the current scene's collision world, for game code that has no world at hand.
#pragma once

#include <optional>

#include "platform/physics/RaycastHit.hpp"

namespace jw {

class Physics {
  public:
    // PhysicsWorld::Raycast on the engine's current scene; no hit when no scene is loaded.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance);
};

}  // namespace jw
