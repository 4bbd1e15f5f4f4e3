#include "platform/physics/detail/CapsuleTriangle.hpp"

#include <algorithm>
#include <cmath>

namespace jw::physics_detail {

namespace {

struct ClosestPair {
    DVec3 onSegment{0};
    DVec3 onTriangle{0};
    double distance2 = kNone;
};

// Whether a point of the triangle's plane lies inside the triangle (edges included); `n` is the
// triangle's normal, of any length.
bool InTriangle(DVec3 p, const DVec3 (&t)[3], DVec3 n) {
    for (int i = 0; i < 3; ++i)
        if (glm::dot(glm::cross(t[(i + 1) % 3] - t[i], p - t[i]), n) < 0) return false;
    return true;
}

// The point of the triangle nearest to `p`, by the region of the triangle's plane `p` falls in.
DVec3 ClosestOnTriangle(DVec3 p, const DVec3 (&t)[3]) {
    const DVec3 ab = t[1] - t[0], ac = t[2] - t[0], ap = p - t[0];
    const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return t[0];
    const DVec3 bp = p - t[1];
    const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return t[1];
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return t[0] + ab * (d1 / (d1 - d3));
    const DVec3 cp = p - t[2];
    const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return t[2];
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return t[0] + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return t[1] + (t[2] - t[1]) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double sum = va + vb + vc;
    if (!(std::abs(sum) > 0)) return t[0];  // a triangle without area whose corners all met p's tests
    return t[0] + ab * (vb / sum) + ac * (vc / sum);
}

// The nearest points of the segments p0-p1 and q0-q1.
void ClosestOfSegments(DVec3 p0, DVec3 p1, DVec3 q0, DVec3 q1, DVec3& onP, DVec3& onQ) {
    const DVec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    double s = 0, t = 0;
    if (a <= 1e-24 && e <= 1e-24) {
        onP = p0;
        onQ = q0;
        return;
    }
    if (a <= 1e-24) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= 1e-24) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2);
            const double denom = a * e - b * b;
            s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

// The nearest points of a segment and a triangle: where the segment passes through the triangle, or
// else an end of the segment against the triangle, or the segment against one of its edges.
ClosestPair SegmentTriangle(DVec3 p0, DVec3 p1, const DVec3 (&t)[3]) {
    const DVec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
    if (glm::dot(n, n) > 0) {
        const double a = glm::dot(p0 - t[0], n), b = glm::dot(p1 - t[0], n);
        if (a != b && ((a <= 0 && b >= 0) || (a >= 0 && b <= 0))) {
            const DVec3 x = p0 + (p1 - p0) * (a / (a - b));
            if (InTriangle(x, t, n)) return {x, x, 0};
        }
    }
    ClosestPair best;
    auto consider = [&](DVec3 onSegment, DVec3 onTriangle) {
        const DVec3 v = onSegment - onTriangle;
        const double d2 = glm::dot(v, v);
        if (d2 < best.distance2) best = {onSegment, onTriangle, d2};
    };
    consider(p0, ClosestOnTriangle(p0, t));
    consider(p1, ClosestOnTriangle(p1, t));
    for (int i = 0; i < 3; ++i) {
        DVec3 onSegment, onEdge;
        ClosestOfSegments(p0, p1, t[i], t[(i + 1) % 3], onSegment, onEdge);
        consider(onSegment, onEdge);
    }
    return best;
}

// Whether the whole segment p0-p1 lies further than `r` beyond the plane upright on the triangle
// through one of its edges, on the side away from the triangle: then so does its gap to the triangle.
// `n` is the triangle's normal, of any length, about which its corners wind.
bool BeyondAnEdge(DVec3 p0, DVec3 p1, const DVec3 (&t)[3], DVec3 n, double r) {
    for (int i = 0; i < 3; ++i) {
        const DVec3 out = glm::cross(t[(i + 1) % 3] - t[i], n);  // across the edge, away from the triangle
        const double beyond = std::min(glm::dot(p0 - t[i], out), glm::dot(p1 - t[i], out));
        if (beyond > 0 && beyond * beyond > r * r * glm::dot(out, out)) return true;
    }
    return false;
}

// The nearest touch of a sweep so far.
struct Nearest {
    explicit Nearest(double maxDistance) : limit(maxDistance) {}
    // Whether a touch at `t` is nearer than the one held (or the first within reach).
    bool Nearer(double t) const { return found ? t < limit : t <= limit; }
    void Take(double t, DVec3 normal, DVec3 point, bool onOuterFace = false) {
        limit = t;
        found = true;
        final = onOuterFace;
        contact = {t, normal, point};
    }
    double limit;
    bool found = false;
    // The touch is on a face of the prism met from outside: the rounded prism is convex, so a ray that
    // starts outside crosses its surface once, and no other piece can be met sooner.
    bool final = false;
    TriangleContact contact;
};

// The centre's ray against the slab within `radius` of a flat face (plane through `base` with unit
// normal `n`): where it reaches the slab's side facing it, at `side * radius` from the plane.
std::optional<double> EnterSlab(const CapsuleCore& c, DVec3 dir, DVec3 base, DVec3 n, double& side) {
    const double h0 = glm::dot(c.center - base, n);
    if (std::abs(h0) <= c.radius) return std::nullopt;  // within the slab: only an edge can be met first
    side = h0 > 0 ? 1.0 : -1.0;
    const double speed = glm::dot(dir, n);
    if (speed * side >= 0) return std::nullopt;  // heading away from the face
    return (side * c.radius - h0) / speed;
}

// In the plane across the sweep's direction: the squared gap between the point p and the segment from
// a along ab, whose squared length is len2.
double Gap2(glm::dvec2 p, glm::dvec2 a, glm::dvec2 ab, double len2) {
    const double t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const glm::dvec2 v = p - (a + ab * t);
    return glm::dot(v, v);
}
double Gap2(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    return Gap2(p, a, ab, glm::dot(ab, ab));
}

// Segment ends closer than this, seen along the sweep, are taken as one point.
constexpr double kPointLike = 1e-6;

double Cross(glm::dvec2 a, glm::dvec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Strictly on opposite sides, by the signs of two crosses.
bool Opposite(double x, double y) {
    return (x > 0 && y < 0) || (x < 0 && y > 0);
}

// Inside a triangle (edges included), by the crosses of its three edges with the point.
bool Inside(const double (&edgeCrosses)[3]) {
    const double a = edgeCrosses[0], b = edgeCrosses[1], c = edgeCrosses[2];
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// The crosses of the triangle's edges, each from its first corner, with the point p.
void EdgeCrosses(glm::dvec2 p, const glm::dvec2 (&t)[3], double (&out)[3]) {
    for (int i = 0; i < 3; ++i) out[i] = Cross(t[(i + 1) % 3] - t[i], p - t[i]);
}

bool Inside(glm::dvec2 p, const glm::dvec2 (&t)[3]) {
    double crosses[3];
    EdgeCrosses(p, t, crosses);
    return Inside(crosses);
}

// The two copies of the triangle at the ends of the segment, met flat on.
void SweepCaps(const CapsuleCore& c, DVec3 dir, const DVec3 (&t)[3], DVec3 n, Nearest& nearest) {
    for (const double end : {-1.0, 1.0}) {
        const DVec3 shift = c.axis * end;  // from the triangle to this copy
        double side = 0;
        const auto at = EnterSlab(c, dir, t[0] + shift, n, side);
        if (!at || !nearest.Nearer(*at)) continue;
        const DVec3 onTriangle = c.center + dir * *at - n * (side * c.radius) - shift;
        // This copy is the prism's outer face on the side met when the other copy lies behind it.
        const bool outer = end * side * glm::dot(c.axis, n) >= 0;
        if (InTriangle(onTriangle, t, n)) nearest.Take(*at, n * side, onTriangle, outer);
    }
}

// The three parallelograms each edge sweeps along the segment, met flat on.
void SweepSides(const CapsuleCore& c, DVec3 dir, const DVec3 (&t)[3], Nearest& nearest) {
    const DVec3 along = c.axis * 2.0;
    const double along2 = glm::dot(along, along);
    if (!(along2 > 1e-24)) return;  // a ball: no sides
    for (int i = 0; i < 3; ++i) {
        const DVec3 edge = t[(i + 1) % 3] - t[i];
        const double edge2 = glm::dot(edge, edge);
        DVec3 m = glm::cross(edge, along);
        const double m2 = glm::dot(m, m);
        if (!(m2 > 1e-12 * edge2 * along2)) continue;  // the edge lies along the segment
        m /= std::sqrt(m2);
        const DVec3 base = t[i] - c.axis;
        double side = 0;
        const auto at = EnterSlab(c, dir, base, m, side);
        if (!at || !nearest.Nearer(*at)) continue;
        const DVec3 q = c.center + dir * *at - m * (side * c.radius) - base;
        // q = u * edge + v * along, with u and v in [0, 1] inside the parallelogram.
        const double ea = glm::dot(edge, along), qe = glm::dot(q, edge), qa = glm::dot(q, along);
        const double det = edge2 * along2 - ea * ea;
        const double u = (qe * along2 - qa * ea) / det, v = (qa * edge2 - qe * ea) / det;
        // The parallelogram is the prism's outer face on the side met when the triangle's third
        // corner lies behind it.
        const bool outer = side * glm::dot(t[(i + 2) % 3] - t[i], m) <= 0;
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1) nearest.Take(*at, m * side, t[i] + edge * u, outer);
    }
}

// The rounded edges of the prism: each edge at either end of the segment and each corner swept along
// it, as cylinders, and the six corners as balls.
void SweepEdges(const CapsuleCore& c, DVec3 dir, const DVec3 (&t)[3], Nearest& nearest) {
    // `onTriangle` is where the touched point of the prism's edge or corner lies on the triangle.
    auto take = [&](double at, DVec3 onPrism, DVec3 onTriangle) {
        const DVec3 v = c.center + dir * at - onPrism;
        const double len = std::sqrt(glm::dot(v, v));
        nearest.Take(at, len > 0 ? v / len : -dir, onTriangle);
    };
    auto edge = [&](DVec3 a, DVec3 b, DVec3 shift) {
        const double at = EnterCylinder(c.center, dir, a, b, c.radius, nearest.limit);
        if (at == kNone || !nearest.Nearer(at)) return;
        const DVec3 onEdge = ClosestOnSegment(c.center + dir * at, a, b);
        take(at, onEdge, onEdge + shift);
    };
    for (int i = 0; i < 3; ++i) {
        const DVec3 a = t[i], b = t[(i + 1) % 3];
        edge(a + c.axis, b + c.axis, -c.axis);
        edge(a - c.axis, b - c.axis, c.axis);
        const double at = EnterCylinder(c.center, dir, a - c.axis, a + c.axis, c.radius, nearest.limit);
        if (at != kNone && nearest.Nearer(at)) take(at, ClosestOnSegment(c.center + dir * at, a - c.axis, a + c.axis), a);
        for (const double end : {-1.0, 1.0}) {
            const DVec3 corner = a + c.axis * end;
            const double hit = EnterBall(c.center, dir, corner, c.radius, nearest.limit);
            if (hit != kNone && nearest.Nearer(hit)) take(hit, corner, a);
        }
    }
}

// A capsule whose segment passes through the triangle: the shortest way out is along the triangle's
// normal or across one of its edges and the segment (the faces of the two shapes' difference), the
// depth how far the segment must go along it to clear the triangle, plus the radius.
TriangleContact DeepestCrossing(const CapsuleCore& c, const DVec3 (&t)[3], DVec3 onTriangle) {
    const DVec3 p[2] = {c.center - c.axis, c.center + c.axis};
    TriangleContact out{kNone, DVec3(0, 1, 0), onTriangle};
    auto tryAxis = [&](DVec3 axis) {
        const double len2 = glm::dot(axis, axis);
        if (!(len2 > 1e-24)) return;
        axis /= std::sqrt(len2);
        double tLow = kNone, tHigh = -kNone, sLow = kNone, sHigh = -kNone;
        for (const DVec3& v : t) {
            tLow = std::min(tLow, glm::dot(v, axis));
            tHigh = std::max(tHigh, glm::dot(v, axis));
        }
        for (const DVec3& v : p) {
            sLow = std::min(sLow, glm::dot(v, axis));
            sHigh = std::max(sHigh, glm::dot(v, axis));
        }
        if (tHigh - sLow < out.distance) out = {tHigh - sLow, axis, onTriangle};
        if (sHigh - tLow < out.distance) out = {sHigh - tLow, -axis, onTriangle};
    };
    tryAxis(glm::cross(t[1] - t[0], t[2] - t[0]));
    for (int i = 0; i < 3; ++i) tryAxis(glm::cross(c.axis, t[(i + 1) % 3] - t[i]));
    if (out.distance == kNone) out.distance = 0;  // a point on a triangle without area
    out.distance += c.radius;
    return out;
}

}  // namespace

std::optional<DVec3> UnitNormal(const DVec3 (&t)[3]) {
    const DVec3 n = glm::cross(t[1] - t[0], t[2] - t[0]);
    const double len2 = glm::dot(n, n);
    if (!(len2 > 1e-36)) return std::nullopt;
    return n / std::sqrt(len2);
}

TriangleSweep::TriangleSweep(const CapsuleCore& capsule, DVec3 direction)
    : capsule_(capsule), direction_(direction) {
    acrossU_ = glm::normalize(glm::cross(direction, std::abs(direction.x) < 0.9 ? DVec3(1, 0, 0) : DVec3(0, 1, 0)));
    acrossV_ = glm::cross(direction, acrossU_);
    lowEnd_ = {glm::dot(capsule.center - capsule.axis, acrossU_), glm::dot(capsule.center - capsule.axis, acrossV_)};
    highEnd_ = {glm::dot(capsule.center + capsule.axis, acrossU_), glm::dot(capsule.center + capsule.axis, acrossV_)};
    endsApart_ = glm::length(highEnd_ - lowEnd_);
}

double TriangleSweep::PlaneBound(DVec3 corner, DVec3 normal) const {
    // The segment's ends are its nearest and farthest points from the plane.
    const double height = glm::dot(capsule_.center - corner, normal);
    const double reach = std::abs(glm::dot(capsule_.axis, normal));
    const double speed = glm::dot(direction_, normal);
    const double above = height - reach - capsule_.radius, below = -height - reach - capsule_.radius;
    if (above > 0) return speed < 0 ? above / -speed : kNone;
    if (below > 0) return speed > 0 ? below / speed : kNone;
    return 0;
}

// Whether the capsule stays beside the triangle: seen along the direction of the sweep, its segment
// never comes within the radius of the triangle. Moving along the direction cannot bring them nearer
// across it, so such a triangle is never met, however far the sweep goes. (The mover's sweeps up and
// down pass most of the triangles left this way: seen from above, a triangle beside the capsule stays
// beside it.)
bool TriangleSweep::StaysBeside(const DVec3 (&t)[3]) const {
    auto across = [&](DVec3 p) { return glm::dvec2(glm::dot(p, acrossU_), glm::dot(p, acrossV_)); };
    const glm::dvec2 a = lowEnd_, b = highEnd_;
    const glm::dvec2 tri[3] = {across(t[0]), across(t[1]), across(t[2])};
    if (endsApart_ < kPointLike) {
        // Swept along its own axis (the mover's rise and drop), the segment is seen as a point: its
        // middle, with the radius grown by half the little the ends still lie apart.
        const glm::dvec2 middle = 0.5 * (a + b);
        if (Inside(middle, tri)) return false;
        const double reach = capsule_.radius + 0.5 * endsApart_;
        for (int i = 0; i < 3; ++i)
            if (Gap2(middle, tri[i], tri[(i + 1) % 3]) <= reach * reach) return false;
        return true;
    }
    // Each cross below is worked out once: the ends against the edges tell whether an end lies inside
    // and, with the corners against the segment, whether an edge crosses the segment.
    double aCrosses[3], bCrosses[3], cornerCrosses[3];
    EdgeCrosses(a, tri, aCrosses);
    EdgeCrosses(b, tri, bCrosses);
    if (Inside(aCrosses) || Inside(bCrosses)) return false;
    const glm::dvec2 ab = b - a;
    const double ab2 = glm::dot(ab, ab);
    for (int i = 0; i < 3; ++i) cornerCrosses[i] = Cross(ab, tri[i] - a);
    const double r2 = capsule_.radius * capsule_.radius;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const glm::dvec2 p = tri[i], pq = tri[j] - p;
        if (Opposite(cornerCrosses[i], cornerCrosses[j]) && Opposite(aCrosses[i], bCrosses[i])) return false;
        const double pq2 = glm::dot(pq, pq);
        if (Gap2(a, p, pq, pq2) <= r2 || Gap2(b, p, pq, pq2) <= r2 || Gap2(p, a, ab, ab2) <= r2) return false;
    }
    return true;
}

std::optional<TriangleContact> TriangleSweep::Against(double maxDistance, const DVec3 (&triangle)[3],
                                                      const std::optional<DVec3>& n) const {
    const CapsuleCore& capsule = capsule_;
    const DVec3 direction = direction_;
    const double r = capsule.radius;
    const double plane = n ? PlaneBound(triangle[0], *n) : 0;
    if (plane > maxDistance) return std::nullopt;
    if (StaysBeside(triangle)) return std::nullopt;
    // Within the radius of the triangle's plane, the segment's gap to the triangle at the start: within
    // the radius it is touching already, and beyond the radius by more than the sweep it cannot touch.
    // (Beyond the radius of the plane it cannot be touching, and the faces, edges and corners cost
    // about as much as that gap would.)
    if (!(plane > 0)) {
        const ClosestPair start =
            SegmentTriangle(capsule.center - capsule.axis, capsule.center + capsule.axis, triangle);
        if (start.distance2 < r * r) {
            const DVec3 v = start.onSegment - start.onTriangle;
            const double len = std::sqrt(start.distance2);
            DVec3 out = -direction;
            if (len > 1e-12) out = v / len;
            else if (n) out = glm::dot(capsule.center - triangle[0], *n) >= 0 ? *n : -*n;
            if (glm::dot(direction, out) >= 0) return std::nullopt;
            return TriangleContact{0, out, start.onTriangle};
        }
        if (std::sqrt(start.distance2) - r > maxDistance) return std::nullopt;
    }
    Nearest nearest(maxDistance);
    if (n) SweepCaps(capsule, direction, triangle, *n, nearest);
    if (!nearest.final) SweepSides(capsule, direction, triangle, nearest);
    if (!nearest.final) SweepEdges(capsule, direction, triangle, nearest);
    if (!nearest.found) return std::nullopt;
    return nearest.contact;
}

// The capsule touches a triangle when its centre comes within the radius of the triangle's swept
// shape (the triangle swept along the segment). At a touch at distance t the centre lies at the
// radius from the touched point q of that shape, along the touch's normal, and moves into the plane
// through q across the normal at `approach` (per metre of sweep). Before t, the centre lay further
// than the radius in front of that plane. A swept shape whose corners (the triangle's corners, each
// moved either way along the segment) all lie behind the plane lies, grown by the radius, within the
// radius of it: the centre could not have reached it before t. A corner may lie up to 1e-12 m times
// the approach in front of the plane and still count, so that the triangles sharing the touched point
// count for all rounding; at most a touch 1e-12 m sooner is passed over.
TouchPlane TriangleSweep::PlaneOf(const TriangleContact& touch) const {
    const double approach = -glm::dot(direction_, touch.normal);
    if (!(approach > 0)) return {};  // a touch not met head-on has no plane to pass triangles by
    const DVec3 touched = capsule_.center + direction_ * touch.distance - touch.normal * capsule_.radius;
    return {touch.normal, glm::dot(touched, touch.normal), 1e-12 * approach};
}

bool TriangleSweep::Behind(const TouchPlane& plane, const DVec3 (&t)[3]) const {
    if (plane.slack < 0) return false;
    const double limit = plane.offset + plane.slack - std::abs(glm::dot(capsule_.axis, plane.normal));
    return glm::dot(t[0], plane.normal) <= limit && glm::dot(t[1], plane.normal) <= limit &&
           glm::dot(t[2], plane.normal) <= limit;
}

std::optional<TriangleContact> SweepCapsuleTriangle(const CapsuleCore& capsule, DVec3 direction,
                                                    double maxDistance, const DVec3 (&triangle)[3]) {
    return TriangleSweep(capsule, direction).Against(maxDistance, triangle, UnitNormal(triangle));
}

std::optional<TriangleContact> CapsuleTriangleOverlap(const CapsuleCore& capsule, const DVec3 (&triangle)[3]) {
    const double r = capsule.radius;
    const DVec3 p0 = capsule.center - capsule.axis, p1 = capsule.center + capsule.axis;
    // Both ends beyond the radius on one side of the triangle's plane: so is the whole segment. (Most
    // triangles round a capsule at rest, for a few multiplications instead of the segment's gap.)
    const DVec3 n = glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
    const double a = glm::dot(p0 - triangle[0], n), b = glm::dot(p1 - triangle[0], n);
    const double beyond2 = r * r * glm::dot(n, n);
    if (((a > 0 && b > 0) || (a < 0 && b < 0)) && a * a > beyond2 && b * b > beyond2) return std::nullopt;
    // Or beyond one of its edges: most of the triangles round a capsule pressed against a mesh.
    if (BeyondAnEdge(p0, p1, triangle, n, r)) return std::nullopt;
    const ClosestPair closest = SegmentTriangle(p0, p1, triangle);
    if (!(closest.distance2 < r * r)) return std::nullopt;
    const double len = std::sqrt(closest.distance2);
    if (len > 1e-9) return TriangleContact{r - len, (closest.onSegment - closest.onTriangle) / len, closest.onTriangle};
    return DeepestCrossing(capsule, triangle, closest.onTriangle);
}

}  // namespace jw::physics_detail
