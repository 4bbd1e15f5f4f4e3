// Ray entry into balls and rounded segments in double precision, shared by the closed-form capsule
// queries (boxes and spheres, and triangles of meshes).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Math.hpp"

namespace jw::physics_detail {

// Doubles inside, so the quadratics keep their precision on long rays and thin shapes.
using DVec3 = glm::dvec3;
constexpr double kNone = std::numeric_limits<double>::infinity();

// Where a ray that starts outside a ball enters it.
inline double EnterBall(DVec3 o, DVec3 d, DVec3 c, double r, double maxT) {
    const DVec3 oc = o - c;
    const double b = glm::dot(oc, d);
    const double disc = b * b - (glm::dot(oc, oc) - r * r);
    if (disc < 0) return kNone;
    const double t = -b - std::sqrt(disc);
    return t >= 0 && t <= maxT ? t : kNone;
}

inline DVec3 ClosestOnSegment(DVec3 p, DVec3 a, DVec3 b) {
    const DVec3 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    if (len2 < 1e-24) return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
}

// Where a ray that starts outside the cylinder of `radius` round the segment from `a` to `b` enters its
// side between the ends; kNone when it does not within maxT (or comes in through an end).
inline double EnterCylinder(DVec3 o, DVec3 d, DVec3 a, DVec3 b, double r, double maxT) {
    const DVec3 ab = b - a;
    const double len2 = glm::dot(ab, ab);
    if (len2 < 1e-24) return kNone;
    const DVec3 oa = o - a;
    const DVec3 dPerp = d - ab * (glm::dot(d, ab) / len2);
    const DVec3 oPerp = oa - ab * (glm::dot(oa, ab) / len2);
    const double A = glm::dot(dPerp, dPerp);
    const double C = glm::dot(oPerp, oPerp) - r * r;
    // Along the axis, or already within the side's radius beyond an end: the side is not met.
    if (A < 1e-18 || C <= 0) return kNone;
    const double B = glm::dot(oPerp, dPerp);
    const double disc = B * B - A * C;
    if (disc < 0) return kNone;
    const double t = (-B - std::sqrt(disc)) / A;
    if (t < 0 || t > maxT) return kNone;
    const double s = glm::dot(oa + d * t, ab) / len2;
    return s >= 0 && s <= 1 ? t : kNone;
}

// Where a ray that starts outside the rounded segment enters it: the earliest of its two end balls and
// its side. (A ray coming in through a flat end of the cylinder is inside that end's ball first.)
inline double EnterRoundedSegment(DVec3 o, DVec3 d, DVec3 a, DVec3 b, double r, double maxT) {
    return std::min({EnterBall(o, d, a, r, maxT), EnterBall(o, d, b, r, maxT), EnterCylinder(o, d, a, b, r, maxT)});
}

}  // namespace jw::physics_detail
