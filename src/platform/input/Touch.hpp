// One finger on the screen as a frame sees it. Screen space: pixels, origin at the bottom-left, y up.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = -1;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // movement since the last frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace jw
