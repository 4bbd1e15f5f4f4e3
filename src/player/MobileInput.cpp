/*
 * Turns button presses and keyboard axes into joystick values, flags and events. The object
 * publishes itself as the single instance when created, and its pressure and gun-change flags wait
 * there for other components to read. ToggleUpdate is the central step: it switches the two toggle
 * objects, the pressure flag, the gun's shake and the water sound together, and a gun change runs
 * through it as well.
 */
#include "player/MobileInput.hpp"

#include <array>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "player/SwayNBobScript.hpp"

namespace jw {

void MobileInput::Describe(TypeBuilder<MobileInput>& t) {
    t.Field("joystick", &MobileInput::joystick);
    t.Field("isPressureOn", &MobileInput::isPressureOn);
    t.Field("isChange", &MobileInput::isChange);
    t.Field("isRotate", &MobileInput::isRotate);
    t.Field("a", &MobileInput::a);
    t.Field("toggleOn", &MobileInput::toggleOn);
    t.Field("toggleOff", &MobileInput::toggleOff);
    t.Field("waterAudioSource", &MobileInput::waterAudioSource);
    t.Field("swayNBobScript", &MobileInput::swayNBobScript);
    t.Field("gunChangeButton", &MobileInput::gunChangeButton);
    t.Operation("ToggleUpdate", &MobileInput::ToggleUpdate);
    t.Operation("PressorPointerDown", &MobileInput::PressorPointerDown);
    t.Operation("PressorPointerUp", &MobileInput::PressorPointerUp);
    t.Operation("ChangePointerDown", &MobileInput::ChangePointerDown);
    t.Operation("RotatePointerDown", &MobileInput::RotatePointerDown);
}

void MobileInput::OnCreate() {
    Instance(this);
}

void MobileInput::OnDestroy() {
    // Another object may have registered itself by now; clearing without this test would drop that
    // one.
    if (Instance() == this) Instance(nullptr);
}

void MobileInput::OnFirstRun() {
    if (!joystick) {
        joystick = Object()->GetInChildren<JoystickWidget>();
        if (!joystick)
            Log::Warning("MobileInput: no joystick widget on its object or children; walking is off", this);
    }
    ShowGunChangeIfAnyUnlocked();
}

void MobileInput::OnFrame() {
    // The keyboard stands in for a finger on the desktop; the widget ignores it while dragged.
    const Input& input = Input::Main();
    if (JoystickWidget* stick = joystick.Get())
        stick->SetKeyboardValue({input.Axis(InputAxis::Horizontal), input.Axis(InputAxis::Vertical)});
}

// One key holding 1 is enough, so the search ends there. With none, the button keeps the state the
// scene gave it, since nothing here hides it.
void MobileInput::ShowGunChangeIfAnyUnlocked() {
    static constexpr std::array<const char*, 4> kUnlockKeys = {"UnlockedGun_Pref1", "UnlockedGun_Pref2",
                                                               "UnlockedGun_Pref3", "UnlockedGun_Pref4"};
    PreferencesStore& prefs = PreferencesStore::Current();
    for (const char* key : kUnlockKeys) {
        if (prefs.GetInt(key) != 1) continue;
        if (SceneObject* button = missing_.IfSet(gunChangeButton, "gunChangeButton")) button->SetActive(true);
        return;
    }
}

// The direction comes from `a`, 0 for off and 1 for on, and not from isPressureOn, which the hold
// pair changes without touching `a`. From 0, a call shows toggleOn, hides toggleOff, starts the
// shake and the water, and leaves 1. With any other value than 0 or 1 the call does nothing.
void MobileInput::ToggleUpdate() {
    if (a != 0 && a != 1) return;
    const bool turnOn = a == 0;
    if (SceneObject* on = missing_.IfSet(toggleOn, "toggleOn")) on->SetActive(turnOn);
    if (SceneObject* off = missing_.IfSet(toggleOff, "toggleOff")) off->SetActive(!turnOn);
    isPressureOn = turnOn;
    if (SwayNBobScript* sway = missing_.IfSet(swayNBobScript, "swayNBobScript")) {
        if (turnOn)
            sway->EnablingShake();
        else
            sway->DisblingShake();
    }
    if (AudioSource* water = missing_.IfSet(waterAudioSource, "waterAudioSource")) {
        if (turnOn)
            water->Play();
        else
            water->Stop();
    }
    a = turnOn ? 1 : 0;
}

void MobileInput::PressorPointerDown() {
    isPressureOn = true;
}

void MobileInput::PressorPointerUp() {
    isPressureOn = false;
}

void MobileInput::ChangePointerDown() {
    isChange = true;
    ToggleUpdate();
}

void MobileInput::RotatePointerDown() {
    if (OnRotateCall.Count() == 0) return;
    // Listeners get the opposite of isRotate, but the flag is not written here: two presses in a
    // row send the same value unless something sets it in between.
    OnRotateCall.Invoke(!isRotate);
}

}  // namespace jw
