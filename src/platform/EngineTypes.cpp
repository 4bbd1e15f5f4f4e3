/*
 * Adds the built-in component types to the main Registry, so it has to run before anything looks
 * one of them up there. Each related type is added after the one it names as its second argument;
 * keep that order when adding more.
 */
#include "platform/EngineTypes.hpp"

#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CharacterMover.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/JoystickWidget.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

void RegisterEngineTypes() {
    Registry& r = Registry::Main();
    r.Add<MeshRenderer>();
    r.Add<Camera>();
    r.Add<Light>();
    r.Add<ParticleSystem>();
    r.Add<AudioSource>();
    r.Add<AudioListener>();
    r.Add<RectWidget>();
    r.Add<Canvas>();
    r.Add<Graphic>();
    // The second argument names a type already added above, here Graphic.
    r.Add<Image, Graphic>();
    r.Add<RawImage, Graphic>();
    r.Add<Text, Graphic>();
    // Names Text, not Graphic, which makes a chain of three: RichText, Text, Graphic.
    r.Add<RichText, Text>();
    r.Add<Button>();
    r.Add<JoystickWidget>();
    r.Add<LayoutGroup>();
    // The middle step for the two stacks below; GridLayout names LayoutGroup directly.
    r.Add<StackLayout, LayoutGroup>();
    r.Add<HorizontalStack, StackLayout>();
    r.Add<VerticalStack, StackLayout>();
    r.Add<GridLayout, LayoutGroup>();
    r.Add<Collider>();
    r.Add<SphereCollider, Collider>();
    r.Add<BoxCollider, Collider>();
    r.Add<MeshCollider, Collider>();
    r.Add<CharacterMover>();
}

}  // namespace jw
