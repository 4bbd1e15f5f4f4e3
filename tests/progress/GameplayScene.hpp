// A small gameplay scene for the level-play tests: the saved-progress manager, three levels, the
// tutorial hints, the HUD with every panel, the level play's two components and a dirty, a clean
// and a confetti object. The loading panel is a plain object here, so showing it loads nothing.
#pragma once

#include <string>

namespace jw::test {

// `countdown`: the seconds the scene gives the countdown.
std::string GameplayScene(float countdown = 240);

}  // namespace jw::test
