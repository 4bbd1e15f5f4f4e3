#include "platform/physics/detail/RoundedShapes.hpp"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/RayMath.hpp"

namespace jw::physics_detail {

namespace {

// Where the ray enters the box |x_i| <= h_i: 0 when it starts inside, kNone when it misses within maxT.
double EnterBox(DVec3 o, DVec3 d, DVec3 h, double maxT) {
    double enter = 0, leave = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12) {
            if (std::abs(o[i]) > h[i]) return kNone;
            continue;
        }
        double t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return kNone;
    }
    return enter;
}

DVec3 BoxNormal(DVec3 p, DVec3 h) {
    const DVec3 q = glm::clamp(p, -h, h);
    const DVec3 v = p - q;
    const double len2 = glm::dot(v, v);
    if (len2 > 1e-24) return v / std::sqrt(len2);
    // Inside the core: out through the nearest face.
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (h[i] - std::abs(p[i]) < h[axis] - std::abs(p[axis])) axis = i;
    DVec3 n(0);
    n[axis] = p[axis] < 0 ? -1 : 1;
    return n;
}

DVec3 SegmentNormal(DVec3 p, DVec3 a, DVec3 b) {
    const DVec3 v = p - ClosestOnSegment(p, a, b);
    const double len2 = glm::dot(v, v);
    if (len2 > 1e-24) return v / std::sqrt(len2);
    // On the axis itself: any way across it is as short as another.
    DVec3 across = glm::cross(b - a, DVec3(0, 0, 1));
    if (glm::dot(across, across) < 1e-24) across = DVec3(1, 0, 0);
    return glm::normalize(across);
}

// A ray that starts inside: it meets the surface at once if it heads further in.
std::optional<RoundHit> StartedInside(DVec3 d, DVec3 normal) {
    if (glm::dot(d, normal) >= 0) return std::nullopt;
    return RoundHit{0, Vec3(normal)};
}

}  // namespace

Vec3 RoundedBoxNormal(Vec3 point, Vec3 halfExtents) {
    return Vec3(BoxNormal(DVec3(point), DVec3(halfExtents)));
}

std::optional<RoundHit> RayRoundedBox(Vec3 origin, Vec3 direction, float maxDistance, Vec3 halfExtents,
                                      float radius) {
    const DVec3 o(origin), d(direction), h(halfExtents);
    const double r = radius, maxT = maxDistance;
    // The rounded box lies inside the box grown by the radius, and fills it except near its edges.
    const double t0 = EnterBox(o, d, h + r, maxT);
    if (t0 == kNone) return std::nullopt;
    const DVec3 p0 = o + d * t0;
    int outside = 0;
    for (int i = 0; i < 3; ++i) outside += std::abs(p0[i]) > h[i] ? 1 : 0;
    double t = t0;
    if (outside >= 2) {
        // Entered the grown box near an edge or corner: the rounded box is the union of the core box
        // grown along each axis alone, and the balls swept along its twelve edges.
        t = kNone;
        for (int i = 0; i < 3; ++i) {
            DVec3 slab = h;
            slab[i] += r;
            t = std::min(t, EnterBox(o, d, slab, maxT));
        }
        for (int axis = 0; axis < 3 && t > 0; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int corner = 0; corner < 4; ++corner) {
                DVec3 a(0);
                a[u] = (corner & 1) ? h[u] : -h[u];
                a[v] = (corner & 2) ? h[v] : -h[v];
                DVec3 b = a;
                a[axis] = -h[axis];
                b[axis] = h[axis];
                if (glm::dot(o - ClosestOnSegment(o, a, b), o - ClosestOnSegment(o, a, b)) <= r * r) {
                    t = 0;
                    break;
                }
                t = std::min(t, EnterRoundedSegment(o, d, a, b, r, maxT));
            }
        }
        if (t == kNone) return std::nullopt;
    }
    if (t == 0) return StartedInside(d, BoxNormal(o, h));
    return RoundHit{static_cast<float>(t), Vec3(BoxNormal(o + d * t, h))};
}

std::optional<RoundHit> RayRoundedSegment(Vec3 origin, Vec3 direction, float maxDistance, Vec3 a, Vec3 b,
                                          float radius) {
    const DVec3 o(origin), d(direction), da(a), db(b);
    const double r = radius;
    const DVec3 toAxis = o - ClosestOnSegment(o, da, db);
    if (glm::dot(toAxis, toAxis) <= r * r) return StartedInside(d, SegmentNormal(o, da, db));
    const double t = EnterRoundedSegment(o, d, da, db, r, maxDistance);
    if (t == kNone) return std::nullopt;
    return RoundHit{static_cast<float>(t), Vec3(SegmentNormal(o + d * t, da, db))};
}

std::optional<RoundOverlap> PointInRoundedBox(Vec3 point, Vec3 halfExtents, float radius) {
    const DVec3 p(point), h(halfExtents);
    const DVec3 v = p - glm::clamp(p, -h, h);
    const double len2 = glm::dot(v, v);
    if (len2 > 0) {
        const double len = std::sqrt(len2);
        if (len >= radius) return std::nullopt;
        return RoundOverlap{static_cast<float>(radius - len), Vec3(v / len)};
    }
    const DVec3 n = BoxNormal(p, h);
    double inside = kNone;
    for (int i = 0; i < 3; ++i)
        if (n[i] != 0) inside = h[i] - std::abs(p[i]);
    return RoundOverlap{static_cast<float>(radius + inside), Vec3(n)};
}

std::optional<RoundOverlap> PointInRoundedSegment(Vec3 point, Vec3 a, Vec3 b, float radius) {
    const DVec3 p(point);
    const DVec3 v = p - ClosestOnSegment(p, DVec3(a), DVec3(b));
    const double len = std::sqrt(glm::dot(v, v));
    if (len >= radius) return std::nullopt;
    return RoundOverlap{static_cast<float>(radius - len), Vec3(SegmentNormal(p, DVec3(a), DVec3(b)))};
}

}  // namespace jw::physics_detail
