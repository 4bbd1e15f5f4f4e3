// Exact queries against round-edged shapes: the set of points within `radius` of a box or of a segment.
//
// An upright capsule moving against a box whose axes include the vertical is a point moving against
// such a shape: the capsule's segment adds its length to the box along the vertical axis, and the
// capsule's radius (plus the box's rounded rim) rounds it. The capsule sweeps and overlaps of boxes and
// spheres are answered here in closed form, instead of by the library's iterative convex cast.
#pragma once

#include <optional>

#include "platform/math/Math.hpp"

namespace jw::physics_detail {

struct RoundHit {
    float distance = 0;    // along the unit direction
    Vec3 normal{0, 0, 0};  // outward, at the point reached
};

// The first point of `origin + t * direction` (t in [0, maxDistance], unit direction) inside the points
// within `radius` of the box centred at the origin with `halfExtents` along the axes. A ray that starts
// inside hits at 0 if it heads further in (against the outward normal there), and misses otherwise.
std::optional<RoundHit> RayRoundedBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 halfExtents,
                                      float radius);
// The same against the points within `radius` of the segment from `a` to `b`.
std::optional<RoundHit> RayRoundedSegment(Vec3 origin, Vec3 direction, float maxDistance, Vec3 a, Vec3 b,
                                          float radius);

// How deep `point` lies inside a rounded box or segment, and the way out; nothing when it is outside.
struct RoundOverlap {
    float depth = 0;
    Vec3 normal{0, 0, 0};
};
std::optional<RoundOverlap> PointInRoundedBox(Vec3 point, Vec3 halfExtents, float radius);
std::optional<RoundOverlap> PointInRoundedSegment(Vec3 point, Vec3 a, Vec3 b, float radius);

// The outward normal of a rounded box at a point on (or near) its surface.
Vec3 RoundedBoxNormal(Vec3 point, Vec3 halfExtents);

}  // namespace jw::physics_detail
