// The scene's directional light: it shines along its object's forward axis with a colour and an
// intensity, and sets the ambient light that fills the shadows.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class Light : public Component {
  public:
    static constexpr const char* kTypeName = "Light";
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor = {0.4f, 0.42f, 0.48f, 1.0f};
    float ambientIntensity = 1.0f;

    static void Describe(TypeBuilder<Light>& t);

    // Where the light travels, in world space.
    Vec3 Direction() const { return GetTransform().Forward(); }
    // The first running light in scene order; null when there is none.
    static Light* Current();
};

}  // namespace jw
