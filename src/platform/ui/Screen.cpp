/*
 * Holds one screen size for the whole program in two file-local ints that start at the defaults.
 * Set() checks both numbers before storing either, so a refused call never leaves half a size
 * behind.
 */
#include "platform/ui/Screen.hpp"

#include <fmt/format.h>

#include "platform/log/Log.hpp"

namespace jw {

namespace {
int width = Screen::kDefaultWidth;
int height = Screen::kDefaultHeight;
}  // namespace

int Screen::Width() {
    return width;
}
int Screen::Height() {
    return height;
}

void Screen::Set(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Error(fmt::format("Screen::Set({}, {}): a screen needs a positive width and height; kept {}x{}",
                               w, h, width, height));
        return;
    }
    width = w;
    height = h;
}

}  // namespace jw
