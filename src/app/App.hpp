// The game's start: command line, data directories, the preferences store, the first scene, and the
// loop (windowed, headless for a number of seconds, or the automation driver).
#pragma once

namespace jw {
int RunApp(int argc, char** argv);
}
