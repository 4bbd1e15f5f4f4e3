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

// The unit normal of a triangle, or nothing for a triangle without area.
std::optional<DVec3> UnitNormal(const DVec3 (&triangle)[3]);

// The plane of a sweep's touch, facing the capsule, through the point of the touched triangle's
// swept shape (see below) that the capsule's centre comes within the radius of.
struct TouchPlane {
    DVec3 normal{0};
    double offset = 0;  // the plane's distance along the normal from the origin
    double slack = -1;  // how far beyond the plane a corner may lie and still count as behind it
};

// One capsule's sweep against triangle after triangle: what every triangle's test shares is worked
// out once (the plane across the direction of the sweep, where the segment's ends fall in it).
class TriangleSweep {
  public:
    // `direction` is a unit vector.
    TriangleSweep(const CapsuleCore& capsule, DVec3 direction);

    // The first touch within `maxDistance`. A capsule that starts within its radius of the triangle
    // touches it at 0 if it moves further in, and not at all otherwise (it is leaving, or sliding
    // along). `normal` is the triangle's UnitNormal.
    std::optional<TriangleContact> Against(double maxDistance, const DVec3 (&triangle)[3],
                                           const std::optional<DVec3>& normal) const;

    // The plane of a touch this sweep found.
    TouchPlane PlaneOf(const TriangleContact& touch) const;
    // Whether the triangle's swept shape lies wholly behind the plane of a touch found at distance
    // t: then the sweep cannot touch the triangle before t (within 1e-12), and need not test it. The
    // triangles round a corner or edge the capsule touched, which would all touch it there too, are
    // passed over this way, as is the rest of a convex surface beyond the touch.
    bool Behind(const TouchPlane& plane, const DVec3 (&triangle)[3]) const;

  private:
    // How far the capsule must move before it comes within its radius of the plane of a triangle with
    // corner `corner` and unit normal `normal`: at least that far before it can touch the triangle.
    // kNone when it never does (it is beyond the radius and moving away, or along).
    double PlaneBound(DVec3 corner, DVec3 normal) const;

    bool StaysBeside(const DVec3 (&triangle)[3]) const;

    CapsuleCore capsule_;
    DVec3 direction_;
    DVec3 acrossU_, acrossV_;      // the plane across the direction
    glm::dvec2 lowEnd_, highEnd_;  // the segment's ends seen along the direction
    double endsApart_ = 0;         // how far apart they are seen
};

// The first touch of the capsule moving along the unit `direction` within `maxDistance` (a sweep of
// one triangle, as above).
std::optional<TriangleContact> SweepCapsuleTriangle(const CapsuleCore& capsule, DVec3 direction,
                                                    double maxDistance, const DVec3 (&triangle)[3]);

// How deep the capsule at rest lies within its radius of the triangle, and the shortest way out.
std::optional<TriangleContact> CapsuleTriangleOverlap(const CapsuleCore& capsule, const DVec3 (&triangle)[3]);

}  // namespace jw::physics_detail
