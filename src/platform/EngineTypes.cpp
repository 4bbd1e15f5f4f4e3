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
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<Camera>("Camera");
    r.Add<Light>("Light");
    r.Add<ParticleSystem>("ParticleSystem");
    r.Add<AudioSource>("AudioSource");
    r.Add<AudioListener>("AudioListener");
    r.Add<RectWidget>("RectWidget");
    r.Add<Canvas>("Canvas");
    r.Add<Graphic>("Graphic");
    r.Add<Image, Graphic>("Image");
    r.Add<RawImage, Graphic>("RawImage");
    r.Add<Text, Graphic>("Text");
    r.Add<RichText, Text>("RichText");
    r.Add<Button>("Button");
    r.Add<JoystickWidget>("JoystickWidget");
    r.Add<LayoutGroup>("LayoutGroup");
    r.Add<StackLayout, LayoutGroup>("StackLayout");
    r.Add<HorizontalStack, StackLayout>("HorizontalStack");
    r.Add<VerticalStack, StackLayout>("VerticalStack");
    r.Add<GridLayout, LayoutGroup>("GridLayout");
    r.Add<Collider>("Collider");
    r.Add<SphereCollider, Collider>("SphereCollider");
    r.Add<BoxCollider, Collider>("BoxCollider");
    r.Add<MeshCollider, Collider>("MeshCollider");
    r.Add<CharacterMover>("CharacterMover");
}

}  // namespace jw
