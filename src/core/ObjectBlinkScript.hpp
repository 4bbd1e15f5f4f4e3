// ObjectBlinkScript: flashes a tint over an object's material when the object becomes active, fading
// it out linearly; holding V keeps it at full strength (a look at the effect while tuning it).
#pragma once

#include "platform/render/Material.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class ObjectBlinkScript : public Component {
  public:
    static constexpr const char* kTypeName = "ObjectBlinkScript";
    static void Describe(TypeBuilder<ObjectBlinkScript>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    float tintAmount = 0;
    float tintSpeed = 0;
    MaterialPtr tintMat;
    Color blinkColor;

  private:
    void Blink();

    MaterialFloat tintAmountParam_{"_tintAmount"};  // set every frame, as the tint fades
};

}  // namespace jw
