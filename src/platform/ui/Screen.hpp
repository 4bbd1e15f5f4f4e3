// The size of the screen in pixels, which the UI lays itself out on. The app sets it from the window
// or from --size; headless runs keep the default of 1920 by 1080.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int Width();
    static int Height();
    static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // Both must be positive; anything else is refused with a log line and the size stays.
    static void Set(int width, int height);
};

}  // namespace jw
