// Blinker: a timed routine that shows and hides a target object every `interval` seconds of scaled
// time, and counts the blinks. A demonstration piece.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class Blinker : public Component {
  public:
    static constexpr const char* kTypeName = "Blinker";
    static void Describe(TypeBuilder<Blinker>& t);
    void OnEnable() override;

    Ref<SceneObject> target;
    float interval = 0.5f;
    int blinks = 0;

  private:
    Routine Blink();
};

}  // namespace jw
