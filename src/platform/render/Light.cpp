/*
 * Lists the light's colour and ambient settings by name for its type description, and finds the
 * current scene's light, or null without a scene.
 */
#include "platform/render/Light.hpp"

#include "platform/scene/Engine.hpp"

namespace jw {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("ambientColor", &Light::ambientColor);
    t.Field("ambientIntensity", &Light::ambientIntensity);
}

Light* Light::Current() {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return nullptr;
    return scene->FirstRunning<Light>();
}

}  // namespace jw
