// The exact capsule sweep and overlap of one mesh collider, triangle by triangle (CapsuleTriangle),
// over the triangles kept near the collider's recent queries (NearTriangles).
#pragma once

#include <optional>

#include "platform/physics/CapsuleQuery.hpp"
#include "platform/physics/detail/RoundedShapes.hpp"

namespace jw::physics_detail {

class ColliderBody;

// Where a sweep first touches the mesh, in world space.
struct MeshTouch {
    double distance = 0;
    Vec3 normal{0, 0, 0};  // from the mesh towards the capsule
    Vec3 point{0, 0, 0};   // on the mesh
};

// The first touch of the capsule, its centre moving from `from` along the unit `direction`, with the
// mesh's triangles within `limit` metres.
std::optional<MeshTouch> MeshSweep(const ColliderBody& body, const Capsule& capsule, Vec3 from, Vec3 direction,
                                   double limit);

// The deepest overlap of the mesh's triangles with the capsule at rest, its centre at `center`.
std::optional<RoundOverlap> MeshOverlap(const ColliderBody& body, const Capsule& capsule, Vec3 center);

}  // namespace jw::physics_detail
