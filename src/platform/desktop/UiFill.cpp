#include "platform/desktop/UiFill.hpp"

#include <algorithm>
#include <cmath>

namespace jw {

namespace {

// A point given as fractions of the rect (0..1 each way), placed and textured.
UiPoint At(UiRect r, Vec4 uv, Vec2 f) {
    return {{r.x + r.width * f.x, r.y + r.height * f.y},
            {uv.x + (uv.z - uv.x) * f.x, uv.y + (uv.w - uv.y) * f.y}};
}

void Quad(std::vector<UiPoint>& out, UiRect r, Vec4 uv, Vec2 lo, Vec2 hi) {
    const UiPoint a = At(r, uv, lo), b = At(r, uv, {hi.x, lo.y}), c = At(r, uv, hi),
                  d = At(r, uv, {lo.x, hi.y});
    out.insert(out.end(), {a, b, c, a, c, d});
}

// Where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves the unit square,
// as fractions of the rect.
Vec2 Edge(float angle) {
    const Vec2 d(std::cos(angle), std::sin(angle));
    const float reach = std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f) + d / reach * 0.5f;
}

void Radial(std::vector<UiPoint>& out, UiRect r, Vec4 uv, int origin, float amount) {
    // Start directions: bottom, right, top, left; the sweep runs clockwise, so the angle falls.
    static constexpr float kStart[4] = {-0.5f, 0.0f, 0.5f, 1.0f};
    const float start = kStart[std::clamp(origin, 0, 3)] * math::kPi;
    const float end = start - amount * 2.0f * math::kPi;
    // Between the start, every corner passed and the end, the edge is straight: one triangle each.
    std::vector<float> angles = {start};
    const float quarter = 0.5f * math::kPi;
    for (float corner = std::floor((start - quarter * 0.5f) / quarter) * quarter + quarter * 0.5f;
         corner > end; corner -= quarter)
        if (corner < start) angles.push_back(corner);
    angles.push_back(end);
    const UiPoint centre = At(r, uv, {0.5f, 0.5f});
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        out.insert(out.end(), {centre, At(r, uv, Edge(angles[i])), At(r, uv, Edge(angles[i + 1]))});
}

}  // namespace

std::vector<UiPoint> UiFillTriangles(UiRect rect, Vec4 uv, FillMethod method, int origin, float amount) {
    std::vector<UiPoint> out;
    const float a = std::isfinite(amount) ? math::Clamp01(amount) : 0.0f;
    if (a <= 0.0f || rect.width <= 0 || rect.height <= 0) return out;
    if (a >= 1.0f) {
        Quad(out, rect, uv, {0, 0}, {1, 1});
        return out;
    }
    switch (method) {
        case FillMethod::Horizontal:
            origin == 1 ? Quad(out, rect, uv, {1 - a, 0}, {1, 1}) : Quad(out, rect, uv, {0, 0}, {a, 1});
            break;
        case FillMethod::Vertical:
            origin == 1 ? Quad(out, rect, uv, {0, 1 - a}, {1, 1}) : Quad(out, rect, uv, {0, 0}, {1, a});
            break;
        case FillMethod::Radial360:
            Radial(out, rect, uv, origin, a);
            break;
    }
    return out;
}

}  // namespace jw
