// The listener: the global volume every sound is multiplied by (the settings menu's volume slider).
// It is also a component with no fields, so a scene may mark the camera that hears; headless and with
// one listener per game, where it sits changes nothing.
#pragma once

#include "platform/scene/Component.hpp"

namespace jw {

class AudioListener : public Component {
  public:
    static constexpr const char* kTypeName = "AudioListener";
    // 0..1; values outside are clamped, non-numbers refused.
    static float Volume();
    static void Volume(float volume);
};

}  // namespace jw
