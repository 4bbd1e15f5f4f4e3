// GameplaySettings: the level play's settings of a gameplay scene. For now only the countdown flag
// that the level set-up raises; the level choice, countdown and completion come with the level play.
#pragma once

#include "platform/scene/Component.hpp"

namespace jw {

class GameplaySettings : public Component {
  public:
    // The level's countdown runs while this is true. Static: it outlives scenes.
    static bool isTimeStart;
};

}  // namespace jw
