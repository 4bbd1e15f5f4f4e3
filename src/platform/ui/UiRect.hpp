// A rectangle on the screen in pixels, origin at the bottom-left, y up: where a widget lies.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open, so two widgets that share an edge never both claim the pixel on it.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace jw
