// The shape of a filled image: which part of its rect a fill amount leaves showing, as triangles with
// texture coordinates. Horizontal fills run from the left (origin 0) or the right (1); vertical ones
// from the bottom (0) or the top (1); radial ones sweep clockwise round the centre starting at the
// bottom (0), the right (1), the top (2) or the left (3). No GL here, so the shapes are easy to check.
#pragma once

#include <vector>

#include "platform/math/Math.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/WidgetEnums.hpp"

namespace jw {

struct UiPoint {
    Vec2 position;  // screen pixels
    Vec2 uv;
};

// `uv` holds the texture coordinates of the rect's corners: (u at left, v at bottom, u at right, v at
// top). The amount is clamped to 0..1; 0 gives no triangles.
std::vector<UiPoint> UiFillTriangles(UiRect rect, Vec4 uv, FillMethod method, int origin, float amount);

}  // namespace jw
