// The driver's commands that need the window: screenshots.
#pragma once

namespace jw {
class Driver;
// {"cmd":"screenshot","file":"x.png"}: draws the current frame and writes it; an error without a window.
void AddDesktopCommands(Driver& driver);
}  // namespace jw
