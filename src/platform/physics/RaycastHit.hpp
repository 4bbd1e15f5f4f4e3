// RaycastHit: what a ray cast found, the nearest surface along the ray.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/physics/Collider.hpp"

namespace jw {

struct RaycastHit {
    Vec3 point{0, 0, 0};
    // The surface normal at the point, facing back along the ray (both faces of a mesh are solid).
    Vec3 normal{0, 0, 0};
    float distance = 0;
    // Valid until the collider is destroyed: hold a Ref<Collider> to keep it past this frame.
    Collider* collider = nullptr;
    ColliderKind kind = ColliderKind::Sphere;
    // Mesh colliders whose mesh has texture coordinates: the first set, interpolated at the point.
    Vec2 uv{0, 0};
    bool hasUv = false;
    int triangleIndex = -1;  // mesh colliders: the hit triangle in the mesh's index list
};

}  // namespace jw
