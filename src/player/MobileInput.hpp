// MobileInput: the gameplay scene's touch controls — the walking joystick, the pressure toggle (with
// its water sound and the gun's shake), the hold-to-spray pair, the change-gun and nozzle-rotate
// buttons. The washer gun reads the pressure flag; the weapon holder consumes gun-change requests.
#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/base/Event.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"
#include "platform/ui/JoystickWidget.hpp"

namespace jw {

class SwayNBobScript;

// A listener of a button action: called with whether the button is pressed.
using OnButtonAction = Event<bool>;

class MobileInput : public Component, public SingleInstance<MobileInput> {
  public:
    static constexpr const char* kTypeName = "MobileInput";
    static void Describe(TypeBuilder<MobileInput>& t);

    void OnCreate() override;
    void OnDestroy() override;
    // Finds the joystick when the scene left it unset and shows the change-gun button once a gun
    // beyond the first is unlocked.
    void OnFirstRun() override;
    // Feeds the keyboard's walking axes to the joystick, so the desktop walks with WASD too.
    void OnFrame() override;

    // The pressure toggle: bound to the pressure button, and called on level completion.
    void ToggleUpdate();
    // The hold-to-spray pair: spraying without touching the toggle's own state.
    void PressorPointerDown();
    void PressorPointerUp();
    // Requests the next gun and switches the pressure over.
    void ChangePointerDown();
    // Tells the rotate listeners (the washer gun's nozzle) to turn.
    void RotatePointerDown();

    bool IsPressureOn() const { return isPressureOn; }
    void IsPressureOn(bool on) { isPressureOn = on; }
    bool IsChange() const { return isChange; }
    void IsChange(bool change) { isChange = change; }
    bool IsRotote() const { return isRotate; }
    void IsRotote(bool rotate) { isRotate = rotate; }

    Ref<JoystickWidget> joystick;
    bool isPressureOn = false;
    bool isChange = false;
    bool isRotate = false;
    OnButtonAction OnRotateCall;
    int32_t a = 0;
    Ref<SceneObject> toggleOn;
    Ref<SceneObject> toggleOff;
    Ref<AudioSource> waterAudioSource;
    Ref<SwayNBobScript> swayNBobScript;
    Ref<SceneObject> gunChangeButton;

  private:
    void ShowGunChangeIfAnyUnlocked();

    // The pressure toggle's parts are optional: a scene may leave them unset, but one that was set
    // and has gone since is a broken scene and says so.
    MissingReferences missing_{this};
};

}  // namespace jw
