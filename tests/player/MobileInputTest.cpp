// The HUD's touch controls through real buttons and taps: the pressure toggle with its looks, sound
// and shake, the hold-to-spray pair beside it, the change-gun button, the rotate listeners, the
// change-gun button's visibility from the saved unlocks, and the keyboard standing in for the stick.
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "player/MobileInput.hpp"
#include "player/SwayNBobScript.hpp"
#include "player/WeaponHolder.hpp"

namespace jw::test {
namespace {

// Buttons along the bottom of the screen, 200 px apart; the change-gun button is hidden at load.
constexpr const char* kScene = R"({"objects": [
  {"name": "Game", "components": [{"type": "GameManager"}]},
  {"name": "Gun Carrier", "components": [{"type": "SwayNBobScript"},
     {"type": "WeaponHolder", "guns": ["Gun 0", "Gun 1"]}],
   "children": [{"name": "Gun 0"}, {"name": "Gun 1"}]},
  {"name": "Water", "components": [{"type": "AudioSource", "clip": "sounds/water_spray_loop.wav",
     "loop": true, "playOnAwake": false}]},
  {"name": "Canvas", "components": [{"type": "Canvas"},
     {"type": "MobileInput", "toggleOn": "Pressure/On", "toggleOff": "Pressure/Off",
      "waterAudioSource": "../Water", "swayNBobScript": "../Gun Carrier", "gunChangeButton": "Change"}],
   "children": [
    {"name": "Stick", "components": [
      {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 500], "sizeDelta": [300, 300]}, {"type": "Image"}, {"type": "JoystickWidget"}]},
    {"name": "Pressure", "components": [
      {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [150, 150]}, {"type": "Image"},
      {"type": "Button", "onPress": [{"target": "..", "call": "MobileInput.ToggleUpdate"}]}],
     "children": [{"name": "On", "active": false}, {"name": "Off"}]},
    {"name": "Hold", "components": [
      {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [300, 100], "sizeDelta": [150, 150]}, {"type": "Image"},
      {"type": "Button", "onPointerDown": [{"target": "..", "call": "MobileInput.PressorPointerDown"}],
       "onPointerUp": [{"target": "..", "call": "MobileInput.PressorPointerUp"}]}]},
    {"name": "Change", "active": false, "components": [
      {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [500, 100], "sizeDelta": [150, 150]}, {"type": "Image"},
      {"type": "Button", "onPress": [{"target": "..", "call": "MobileInput.ChangePointerDown"}]}]},
    {"name": "Rotate", "components": [
      {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [700, 100], "sizeDelta": [150, 150]}, {"type": "Image"},
      {"type": "Button", "onPointerDown": [{"target": "..", "call": "MobileInput.RotatePointerDown"}]}]}]}
]})";

// Each point is the centre of its button in kScene: the lower corner plus half of the 150 px side,
// so 100 + 75 = 175 here and 300 + 75 = 375 for the hold button. A button moved in the scene needs
// its point moved too.
const Vec2 kPressure{175, 175};
const Vec2 kHold{375, 175};
const Vec2 kChange{575, 175};
const Vec2 kRotate{775, 175};

class MobileInputTest : public PlayerFixture {
  protected:
    // Steps one frame so that the controls' set-up has run before a test looks at them. Saved
    // unlocks must be written before this call, since that set-up decides whether the change-gun
    // button shows. The canvas must carry a MobileInput, as the result is dereferenced.
    MobileInput& Load() {
        LoadText(kScene);
        Step();
        return *Get<MobileInput>("Canvas");
    }
    // Press and release get a frame each, so the buttons see them as two separate events. The
    // finger id lets a second finger tap while another stays down.
    void Tap(Vec2 at, int finger = 1) {
        Finger(finger, TouchPhase::Began, at);
        Step();
        Finger(finger, TouchPhase::Ended, at);
        Step();
    }
    // Reads the object's own active flag, so a hidden parent makes no difference.
    bool Shown(const char* path) { return Find(path)->ActiveSelf(); }
    bool Shaking() { return Get<SwayNBobScript>("Gun Carrier")->isShaking; }
    bool WaterPlaying() { return Get<AudioSource>("Water")->IsPlaying(); }
};

// The scene starts with the Off look shown and the On look hidden, so the first tap has to swap
// both. The field a follows the toggle: 0 to 1 on the first tap and back to 0 on the second.
TEST_F(MobileInputTest, ThePressureButtonTurnsEverythingOnAndThenOffAgain) {
    MobileInput& controls = Load();
    ASSERT_EQ(MobileInput::Instance(), &controls);
    Tap(kPressure);
    EXPECT_TRUE(controls.IsPressureOn());
    EXPECT_EQ(controls.a, 1);
    EXPECT_TRUE(Shown("Canvas/Pressure/On"));
    EXPECT_FALSE(Shown("Canvas/Pressure/Off"));
    EXPECT_TRUE(Shaking());
    EXPECT_TRUE(WaterPlaying());
    Tap(kPressure);
    EXPECT_FALSE(controls.IsPressureOn());
    EXPECT_EQ(controls.a, 0);
    EXPECT_FALSE(Shown("Canvas/Pressure/On"));
    EXPECT_TRUE(Shown("Canvas/Pressure/Off"));
    EXPECT_FALSE(Shaking());
    EXPECT_FALSE(WaterPlaying());
}

// Holding changes the pressure alone: a stays 0, and the looks, sound and shake stay as they were.
TEST_F(MobileInputTest, HoldToSprayLeavesTheToggleItsOwnState) {
    MobileInput& controls = Load();
    Finger(1, TouchPhase::Began, kHold);
    Step();
    EXPECT_TRUE(controls.IsPressureOn());
    EXPECT_EQ(controls.a, 0);
    EXPECT_FALSE(Shaking());
    EXPECT_FALSE(WaterPlaying());
    EXPECT_TRUE(Shown("Canvas/Pressure/Off"));
    Finger(1, TouchPhase::Ended, kHold);
    Step();
    EXPECT_FALSE(controls.IsPressureOn());

    // While held, the toggle's first press still counts as "on": sound and shake start.
    Finger(1, TouchPhase::Began, kHold);
    Step();
    Tap(kPressure, 2);  // a second finger, while the first stays on the hold button
    // The hold had already set the pressure on while a was still 0. The toggle goes by a, so this
    // tap takes it from 0 to 1 and leaves the pressure on instead of flipping it off.
    EXPECT_TRUE(controls.IsPressureOn());
    EXPECT_EQ(controls.a, 1);
    EXPECT_TRUE(Shaking());
    EXPECT_TRUE(WaterPlaying());
}

// Calls the toggle directly with a at 2, which is neither its off state 0 nor its on state 1; a
// must come back unchanged.
TEST_F(MobileInputTest, ToggleWithAnUnknownStateDoesNothing) {
    MobileInput& controls = Load();
    controls.a = 2;
    controls.ToggleUpdate();
    EXPECT_FALSE(controls.IsPressureOn());
    EXPECT_EQ(controls.a, 2);
    EXPECT_FALSE(WaterPlaying());
}

TEST_F(MobileInputTest, AGunChangeAlsoSwitchesThePressureOver) {
    // Saved before the load; otherwise the button would stay hidden and the taps below would reach
    // nothing.
    PreferencesStore::Current().SetInt("UnlockedGun_Pref1", 1);
    MobileInput& controls = Load();
    ASSERT_TRUE(Shown("Canvas/Change"));
    Tap(kChange);
    // The change button runs the pressure toggle as well, so the first change turns the spray on
    // and the second turns it off.
    EXPECT_TRUE(controls.IsPressureOn());
    EXPECT_TRUE(WaterPlaying());
    EXPECT_FALSE(controls.IsChange());  // the holder took the request
    EXPECT_EQ(Get<WeaponHolder>("Gun Carrier")->currentGun, 1);
    EXPECT_TRUE(Shown("Gun Carrier/Gun 1"));
    Tap(kChange);
    EXPECT_FALSE(controls.IsPressureOn());
    // With two guns in the holder the index goes 0, 1 and back to 0. Gun 0 is reached although
    // this test saves no unlock for it.
    EXPECT_EQ(Get<WeaponHolder>("Gun Carrier")->currentGun, 0);
}

TEST_F(MobileInputTest, EachRotatePressTellsTheListenersTrueUnlessTheFlagIsSet) {
    MobileInput& controls = Load();
    Tap(kRotate);  // no listener: nothing happens, nothing breaks
    std::vector<bool> heard;
    const auto token = controls.OnRotateCall.Add([&](bool isPressed) { heard.push_back(isPressed); });
    Tap(kRotate);
    Tap(kRotate);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    // Listeners hear the opposite of this flag, and a press leaves the flag alone: false here, so
    // both taps gave true. Once it is set to true below, the next tap gives false.
    EXPECT_FALSE(controls.IsRotote());
    controls.IsRotote(true);
    Tap(kRotate);
    EXPECT_EQ(heard.back(), false);
    controls.OnRotateCall.Remove(token);
    Tap(kRotate);
    // Two taps before the flag was set and one after make three; the tap after the removal adds
    // none.
    EXPECT_EQ(heard.size(), 3u);
}

// One set of saved unlocks and whether the button should show. The name becomes part of the test's
// name, so it must be unique and hold no spaces.
struct UnlockCase {
    const char* name;
    std::vector<std::pair<const char*, int>> saved;
    bool shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnlockCase; without it a failure would print the struct's raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) {
    *os << c.name;
}

class MobileInputUnlockTest : public MobileInputTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MobileInputUnlockTest, TheChangeGunButtonShowsOnceAGunBeyondTheFirstIsOwned) {
    for (const auto& [key, value] : GetParam().saved) PreferencesStore::Current().SetInt(key, value);
    Load();
    EXPECT_EQ(Shown("Canvas/Change"), GetParam().shown);
}

// Gun 3 alone is enough, without guns 1 and 2, and guns 3 and 4 count although the scene's holder
// lists only two. Gun 0 never shows the button, and a saved 2 does not count as owned.
INSTANTIATE_TEST_SUITE_P(Unlocks, MobileInputUnlockTest,
                         ::testing::Values(UnlockCase{"Nothing", {}, false},
                                           UnlockCase{"OnlyTheFirstGun", {{"UnlockedGun_Pref0", 1}}, false},
                                           UnlockCase{"OnlyGunThree", {{"UnlockedGun_Pref3", 1}}, true},
                                           UnlockCase{"GunFour", {{"UnlockedGun_Pref4", 1}}, true},
                                           UnlockCase{"NotExactlyOne", {{"UnlockedGun_Pref2", 2}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MobileInputTest, FindsItsJoystickAndTheKeyboardDrivesIt) {
    MobileInput& controls = Load();
    // The scene gives MobileInput no joystick, so it must have found the stick under the canvas by
    // itself.
    ASSERT_EQ(controls.joystick.Get(), Get<JoystickWidget>("Canvas/Stick"));
    Input::Main().QueueKey(Key::D, true);
    Input::Main().QueueKey(Key::W, true);
    Step();
    // Two keys together give the full 1 on both axes; the diagonal is not shortened to length 1.
    EXPECT_EQ(controls.joystick->Value(), Vec2(1, 1));
    Input::Main().QueueKey(Key::D, false);
    Input::Main().QueueKey(Key::W, false);
    Step();
    EXPECT_EQ(controls.joystick->Value(), Vec2(0, 0));
    // A finger on the stick wins over the keyboard.
    Input::Main().QueueKey(Key::A, true);
    // The press lands on the stick's centre (100 + 150, 500 + 150), and the move goes up by 150,
    // half its side, for a full 1 on y. The A key is still held and would pull x to -1, so x near
    // 0 shows that the finger decides.
    Finger(1, TouchPhase::Began, {250, 650});
    Step();
    Finger(1, TouchPhase::Moved, {250, 800});
    Step();
    EXPECT_NEAR(controls.joystick->Value().x, 0, 1e-4f);
    EXPECT_NEAR(controls.joystick->Value().y, 1, 1e-4f);
}

TEST_F(MobileInputTest, ALookGoneAtRunTimeIsReportedAndTheToggleStillWorks) {
    MobileInput& controls = Load();
    Find("Canvas/Pressure/On")->Destroy();
    // Lets the removal take effect before the tap, so the toggle meets a reference whose object no
    // longer exists.
    Step();
    Tap(kPressure);
    EXPECT_TRUE(controls.IsPressureOn());
    EXPECT_TRUE(WaterPlaying());
    // Matches part of the logged message, so rewording that message breaks this test.
    EXPECT_TRUE(Log::Contains("'toggleOn' is gone"));
}

TEST_F(MobileInputTest, TheInstanceEndsWithItsScene) {
    Load();
    ASSERT_NE(MobileInput::Instance(), nullptr);
    // The new scene has no MobileInput to take over the instance, so it must become null instead
    // of still pointing at the old scene's component.
    LoadText(R"({"objects": [{"name": "Empty"}]})");
    EXPECT_EQ(MobileInput::Instance(), nullptr);
}

}  // namespace
}  // namespace jw::test
