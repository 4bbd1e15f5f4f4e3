// Exact capsule queries against one triangle, for the capsule sweeps and overlaps of mesh colliders.
//
// The capsule is its core segment, from `center - axis` to `center + axis`, and a radius. It touches the
// triangle when its centre lies within the radius of the triangle swept along the segment: a prism of
// two copies of the triangle and three parallelograms, rounded by the radius. A sweep is then a ray of
// the centre against that rounded prism, met in closed form on its flat faces, its edges and corners
// (instead of by the collision library's iterative convex cast, once per triangle).
#pragma once

#include <optional>

#include "platform/physics/detail/RayMath.hpp"

namespace jw::physics_detail {

struct CapsuleCore {
    DVec3 center{0};
    DVec3 axis{0};  // half the segment, from the centre to one end
    double radius = 0;
};

struct TriangleContact {
    double distance = 0;  // the sweep: how far the centre travelled; the overlap: how deep it is
    DVec3 normal{0};      // from the triangle towards the capsule
    DVec3 point{0};       // where on the triangle the capsule touches it
};

// Whether a triangle (its box, centroid and reach from it) lies too far from the segment from `low` to
// `high` for a capsule of `radius` moving up to `travel` to touch it: the centre travels at least as
// far as the segment's gap to the triangle, less the radius, and the gap is at least the gap between
// their boxes, and the gap to the triangle's centroid less the triangle's reach from it. In single
// precision, so that most triangles near a query cost a few multiplications (it passes a millimetre
// more as near).
bool TriangleOutOfReach(Vec3 low, Vec3 high, float radius, float travel, Vec3 boxLow, Vec3 boxHigh, Vec3 mid,
                        float reach);

// The first touch of the capsule moving along the unit `direction` within `maxDistance`. A capsule that
// starts within its radius of the triangle touches it at 0 if it moves further in, and not at all
// otherwise (it is leaving, or sliding along).
std::optional<TriangleContact> SweepCapsuleTriangle(const CapsuleCore& capsule, DVec3 direction,
                                                    double maxDistance, const DVec3 (&triangle)[3]);

// How deep the capsule at rest lies within its radius of the triangle, and the shortest way out.
std::optional<TriangleContact> CapsuleTriangleOverlap(const CapsuleCore& capsule, const DVec3 (&triangle)[3]);

}  // namespace jw::physics_detail
