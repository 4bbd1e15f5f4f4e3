// The main menu: the panel navigation's sequences with their history, the mode buttons' progress texts
// and locks, the links, and the music and sound switches.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "MenusFixture.hpp"
#include "menus/AudioManager.hpp"
#include "menus/MenuUi.hpp"
#include "menus/PanelNavigation.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/input/Input.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/system/Application.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

using ::testing::ElementsAreArray;

PreferencesStore& Store() {
    return PreferencesStore::Current();
}

// The shop with four menu panels, the navigation over them, the internet message and the mode buttons.
std::string MenuScene() {
    std::string shop = ShopScene();
    // ShopScene ends with the "]}" that closes the object list and the root, and the last match is
    // that pair. Text added behind it there would be cut off here too.
    shop.erase(shop.rfind("]}"));  // reopen the object list
    std::string modes, modeRefs, marks;
    for (int i = 0; i < 4; ++i) {
        const char* sep = i ? "," : "";
        // Doubled braces are literal ones for fmt. Each round adds two siblings, a mode button and
        // its mark. Locks start hidden and progress starts shown, so a locked mode passes only if
        // the menu changes both.
        modes += fmt::format(R"({}{{"name": "Mode{}", "components": [{{"type": "Button"}}], "children": [
            {{"name": "Progress", "children": [{{"name": "Bar", "components": [{{"type": "Image"}}]}},
                                              {{"name": "Text", "components": [{{"type": "Text"}}]}}]}},
            {{"name": "Lock", "active": false}}]}},
            {{"name": "Mark{}"}})",
                             sep, i, i);
        modeRefs += fmt::format(R"({}"Mode{}")", sep, i);
        marks += fmt::format(R"({}"Mark{}")", sep, i);
    }
    // A path with "../" climbs to a sibling of the component's object, a bare name is a child.
    // "NoInternet" and "Slider" start hidden, so a test that sees them shown knows that code did
    // it. The closing "]}" replaces the one cut from the shop text.
    return shop + fmt::format(R"(,
  {{"name": "Panels", "children": [{{"name": "P0"}}, {{"name": "P1", "active": false}},
                                  {{"name": "P2", "active": false}}, {{"name": "P3", "active": false}}]}},
  {{"name": "NoInternet", "active": false}},
  {{"name": "Slider", "active": false}},
  {{"name": "Nav", "components": [{{"type": "PanelNavigation", "panels": ["../Panels/P0", "../Panels/P1", "../Panels/P2", "../Panels/P3"],
     "gunSelection": "../Shop", "internetMessagePanel": "../NoInternet"}}]}},
  {{"name": "Menu", "components": [{{"type": "MenuUi", "textCoins": "Coins", "buttonModes": [{}],
     "selectedModesImage": [{}], "mgr": "../Manager", "gunSelection": "../Shop", "sliderimg": "../Slider"}}],
   "children": [{{"name": "Coins", "components": [{{"type": "Text"}}]}}, {}]}}]}})",
                              modeRefs, marks, modes);
}

class MainMenuTest : public MenusFixture {
  protected:
    // Loads a fresh scene and steps once so its components start. Saved values a test relies on
    // must be in the store before this call.
    void Start() {
        LoadText(MenuScene());
        Step();
    }
    PanelNavigation* Nav() { return Get<PanelNavigation>("Nav"); }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
    // Gives the index of the one active panel, -1 when none is active and -2 when several are, so
    // two panels left open together can't pass for either. With panels 1 and 2 active, shown goes
    // from -1 to 1 to -2.
    int ShownPanel() {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (Shown(fmt::format("Panels/P{}", i))) shown = shown == -1 ? i : -2;
        return shown;
    }
};

TEST_F(MainMenuTest, NavigationSequencesKeepTheirHistory) {
    // Inside this test the name hides the fixture's Step() method; the engine is stepped through
    // Start() instead.
    struct Step {
        std::string action;  // "next", "back", "open N"
        int panel;
        std::vector<int32_t> history;
        // Whether the gun models' parent object is active after the step: expected on panel 2, and
        // in a scene whose panels were never switched.
        bool showcase;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The expected history leaves out panel 0: going 0 to 1 records nothing, 1 to 2 records 1.
    // Going back records the panel left as well, so 2 to 1 gives {1, 2} and 1 to 0 gives {1, 2,
    // 1}. Back from panel 3 differs: it takes the last entry out as its target and records 3,
    // turning {1} into {3}.
    const Case cases[] = {
        {"next, next, back, back",
         {{"next", 1, {}, false},
          {"next", 2, {1}, true},
          {"back", 1, {1, 2}, false},
          {"back", 0, {1, 2, 1}, false}}},
        {"panel 3 first: an empty history, and back stays",
         {{"open 3", 3, {}, false}, {"back", 3, {}, false}}},
        {"back on panel 3 returns through the history",
         {{"open 1", 1, {}, false}, {"open 3", 3, {1}, false}, {"back", 1, {3}, false}}},
        {"next on the last panel does nothing", {{"open 3", 3, {}, false}, {"next", 3, {}, false}}},
        {"an index outside the panels hides them all and keeps the index",
         {{"open 1", 1, {}, false}, {"open 9", -1, {}, false}}},
        {"back on panel 0 with an empty history leaves everything as the scene had it",
         {{"back", 0, {}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading for each case gives a new navigation with panel 0 shown and no history from
        // the case before.
        Start();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.action);
            if (s.action == "next") Nav()->NextButton();
            if (s.action == "back") Nav()->BackButton();
            // Skips the five characters of "open ", so "open 3" passes 3; anything but a number
            // there makes stoi throw.
            if (s.action.starts_with("open ")) Nav()->ActivatePanel(std::stoi(s.action.substr(5)));
            EXPECT_EQ(ShownPanel(), s.panel);
            // Order and length both count, so an empty expected list demands an empty history.
            EXPECT_THAT(Nav()->history, ElementsAreArray(s.history));
            EXPECT_EQ(Shown("Models"), s.showcase);
        }
    }
}

TEST_F(MainMenuTest, TheShopPanelNeedsANetwork) {
    Start();
    // Panel 1 is opened while the fixture's pinned network is still online, so a refused move to
    // panel 2 has a place to stay that is not the scene's first panel.
    Nav()->ActivatePanel(1);
    Application::OverrideReachability(Reachability::NotReachable);
    Nav()->ActivatePanel(2);
    EXPECT_TRUE(Shown("NoInternet"));
    EXPECT_EQ(ShownPanel(), 1);
    // A refused move must leave index and history as they were, or a later back would return from
    // a panel that never opened.
    EXPECT_EQ(Nav()->currentIndex, 1);
    EXPECT_TRUE(Nav()->history.empty());
    EXPECT_FALSE(Nav()->isConnected);
    EXPECT_EQ(LogCount(LogLevel::Info, "No network connection available."), 1);
    // Carrier data has to count as a network just as the fixture's local network does.
    Application::OverrideReachability(Reachability::ViaCarrierData);
    Nav()->ActivatePanel(2);
    EXPECT_EQ(ShownPanel(), 2);
    // The count runs over the log so far, so it includes what was logged while the fixture's
    // network was online.
    EXPECT_EQ(LogCount(LogLevel::Info, "Network connection is available."), 2);
}

TEST_F(MainMenuTest, EscapeIsTheBackButtonUntilTheLoadingPanelIsUp) {
    Start();
    Nav()->ActivatePanel(1);
    Input::Main().QueueKey(Key::Escape, true);
    Step();
    // The key is released and stepped before it is used again, so that the second press is a new
    // one and not the first still held.
    Input::Main().QueueKey(Key::Escape, false);
    Step();
    EXPECT_EQ(ShownPanel(), 0);
    Nav()->ActivatePanel(1);
    // Same press as before, now with the loading panel active: panel 1 has to stay, where the
    // first press went back to 0.
    Find("Loading")->SetActive(true);
    Input::Main().QueueKey(Key::Escape, true);
    Step();
    EXPECT_EQ(ShownPanel(), 1);
}

TEST_F(MainMenuTest, ModeButtonsShowProgressAndLocks) {
    struct Case {
        const char* name;
        int mode0, mode1, mode2, unlockedMode;
        // Only the first three modes have an expected progress text and bar; the fourth is checked
        // for its lock alone.
        std::vector<std::string> texts;
        std::vector<float> bars;
        std::vector<bool> locked;
    };
    // Modes 0 and 2 count out of 10 and mode 1 out of 20, so 7, 3 and 5 give 70%, 15% and 50%. The
    // saved unlockedMode is the highest open mode: 1 opens modes 0 and 1 and locks 2 and 3.
    const Case cases[] = {
        {"fresh install", 0, 0, 0, 0, {"0%", "0%", "0%"}, {0, 0, 0}, {false, true, true, true}},
        {"rounded, not truncated",
         7,
         3,
         5,
         1,
         {"70%", "15%", "50%"},
         {0.7f, 0.15f, 0.5f},
         {false, false, true, true}},
        {"not capped",
         11,
         21,
         10,
         2,
         {"110%", "105%", "100%"},
         {1.1f, 1.05f, 1.0f},
         {false, false, false, true}},
        {"all modes", 1, 1, 1, 3, {"10%", "5%", "10%"}, {0.1f, 0.05f, 0.1f}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store outlives a scene reload, so it is emptied to keep a case from seeing keys left
        // by the one before.
        Store().DeleteAll();
        Store().SetInt("unlockedLevel1", c.mode0);
        Store().SetInt("unlockedLevel2", c.mode1);
        Store().SetInt("unlockedLevel3", c.mode2);
        Store().SetInt("unlockedMode", c.unlockedMode);
        Start();
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(Get<Text>(fmt::format("Menu/Mode{}/Progress/Text", m))->text, c.texts[m]) << m;
            EXPECT_FLOAT_EQ(Get<Image>(fmt::format("Menu/Mode{}/Progress/Bar", m))->fillAmount, c.bars[m])
                << m;
        }
        // Lock, progress and clickability must agree for each mode: a locked one shows its lock,
        // hides its progress and takes no clicks.
        for (int m = 0; m < 4; ++m) {
            EXPECT_EQ(Shown(fmt::format("Menu/Mode{}/Lock", m)), c.locked[m]) << m;
            EXPECT_EQ(Shown(fmt::format("Menu/Mode{}/Progress", m)), !c.locked[m]) << m;
            EXPECT_EQ(Get<Button>(fmt::format("Menu/Mode{}", m))->interactable, !c.locked[m]) << m;
        }
    }
}

TEST_F(MainMenuTest, ProgressTextsRoundHalvesToEven) {
    // This is the telling half: rounding halves up would give 13, while 13.5 becomes 14 under
    // either rule.
    EXPECT_EQ(MenuUi::ProgressText(0.125f), "12%");  // 12.5
    EXPECT_EQ(MenuUi::ProgressText(0.135f), "14%");  // 13.5
    EXPECT_EQ(MenuUi::ProgressText(MenuUi::ModeProgress(7, 10)), "70%");
}

TEST_F(MainMenuTest, SelectingAModeMarksItSavesItAndShowsTheGun) {
    Start();
    EXPECT_TRUE(Shown("Menu/Mark0"));
    EXPECT_FALSE(Shown("Menu/Mark2"));
    EXPECT_EQ(Get<Text>("Menu/Coins")->text, "1000");
    // Hidden by hand, so its return at the end can only come from selecting the mode.
    Find("Models/Gun0")->SetActive(false);
    Get<MenuUi>("Menu")->SelectMode(2);
    EXPECT_FALSE(Shown("Menu/Mark0"));
    EXPECT_TRUE(Shown("Menu/Mark2"));
    EXPECT_EQ(Store().GetInt("currentMode"), 2);
    EXPECT_TRUE(Shown("Models/Gun0"));
}

TEST_F(MainMenuTest, TheSliderShowsOnceAModeWasUnlockedByPlay) {
    Store().SetInt("NewModeUnlocked", 1);
    Start();
    EXPECT_TRUE(Shown("Slider"));
}

TEST_F(MainMenuTest, LinksOpenTheirSettingsAndRatingIsRecorded) {
    Start();
    MenuUi* menu = Get<MenuUi>("Menu");
    menu->BtnMoreGames();
    menu->ReadPrivacy();
    menu->BtnRateUsLink();
    EXPECT_THAT(openedLinks, ElementsAreArray(std::vector<std::string>{
                                 "https://example.com/developer", "https://example.com/privacy",
                                 "https://example.com/jetwash?id=" + Application::Identifier()}));
    EXPECT_EQ(Store().GetInt("hasRated"), 1);
    // The key is removed so that the second check proves the low rating's own write, not the one
    // the rating link left behind. The link count then shows that a low rating opens nothing.
    Store().DeleteKey("hasRated");
    menu->BtnLowRate();
    EXPECT_EQ(Store().GetInt("hasRated"), 1);
    EXPECT_EQ(openedLinks.size(), 3u);
}

constexpr const char* kAudioScene = R"({"objects": [
  {"name": "Manager", "components": [{"type": "GameManager"}]},
  {"name": "Music", "components": [{"type": "AudioSource"}]},
  {"name": "Sound", "components": [{"type": "AudioSource"}]},
  {"name": "Water", "components": [{"type": "AudioSource"}]},
  {"name": "MusicOn"}, {"name": "MusicOff"}, {"name": "SoundOn"}, {"name": "SoundOff"},
  {"name": "Audio", "components": [{"type": "AudioManager", "MusicButton_On": "../MusicOn", "MusicButton_Off": "../MusicOff",
    "SoundButton_On": "../SoundOn", "SoundButton_Off": "../SoundOff", "musicAudioSource": "../Music",
    "soundAudioSource": "../Sound", "waterSound": "../Water", "mgr": "../Manager"}]}]})";

class AudioManagerTest : public MenusFixture {
  protected:
    // The returned pointer belongs to the scene just loaded; after another Start() use the new
    // one.
    AudioManager* Start() {
        LoadText(kAudioScene);
        Step();
        return Get<AudioManager>("Audio");
    }
    float Volume(const std::string& path) { return Get<AudioSource>(path)->Volume(); }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST_F(AudioManagerTest, SetUpFollowsTheSavedSwitches) {
    struct Case {
        int music, sound;
        float musicVolume, listener;
        bool musicOn, soundOn;
    };
    // A saved 0 means on and 1 means off. Music that is on plays at 0.5, not at full volume, and
    // sound that is off shows in the listener's volume.
    const Case cases[] = {
        {0, 0, 0.5f, 1, true, true},
        {1, 0, 0, 1, false, true},
        {0, 1, 0.5f, 0, true, false},  // the silent listener mutes the music too
        {1, 1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("music {} sound {}", c.music, c.sound));
        Store().SetInt("Music_Pref", c.music);
        Store().SetInt("Sound_Pref", c.sound);
        // A value no case expects, so a set-up that leaves the listener untouched fails.
        AudioListener::Volume(0.3f);
        Start();
        EXPECT_EQ(Volume("Music"), c.musicVolume);
        EXPECT_EQ(AudioListener::Volume(), c.listener);
        EXPECT_EQ(Shown("MusicOn"), c.musicOn);
        EXPECT_EQ(Shown("MusicOff"), !c.musicOn);
        EXPECT_EQ(Shown("SoundOn"), c.soundOn);
        EXPECT_EQ(Shown("SoundOff"), !c.soundOn);
    }
}

// Starts with nothing saved, which counts as on. Two presses of the music switch go 0, 1, 0 in the
// store, with the volume following from 0 back to 0.5; the sound switch drives both the sound and
// the water source.
TEST_F(AudioManagerTest, SwitchesFlipTheirSavedValueAndVolumes) {
    AudioManager* audio = Start();
    audio->MusicManager();
    EXPECT_EQ(Store().GetInt("Music_Pref"), 1);
    EXPECT_EQ(Volume("Music"), 0.0f);
    EXPECT_TRUE(Shown("MusicOff"));
    audio->MusicManager();
    EXPECT_EQ(Store().GetInt("Music_Pref"), 0);
    EXPECT_EQ(Volume("Music"), 0.5f);
    audio->SoundManager();
    EXPECT_EQ(Store().GetInt("Sound_Pref"), 1);
    EXPECT_EQ(Volume("Sound"), 0.0f);
    EXPECT_EQ(Volume("Water"), 0.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);  // the switch leaves the listener alone
    EXPECT_TRUE(Shown("SoundOff"));
    audio->SoundManager();
    EXPECT_EQ(Volume("Sound"), 1.0f);
    EXPECT_EQ(Volume("Water"), 1.0f);
}

// Set-up reads the saved 1 and silences the listener. The switch then saves 0 and raises its two
// sources, but only the next set-up, reading that 0, brings the listener back to 1.
TEST_F(AudioManagerTest, SoundOnInASilencedSceneLeavesTheListenerSilent) {
    Store().SetInt("Sound_Pref", 1);
    AudioManager* audio = Start();
    audio->SoundManager();
    EXPECT_EQ(Volume("Sound"), 1.0f);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    Start();  // the next set-up with sound on
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

// A switch flips 0 and 1 only. With 5 saved, a press must neither overwrite the value nor make the
// music audible.
TEST_F(AudioManagerTest, AnUnknownSavedSwitchValueIsLeftAlone) {
    Store().SetInt("Music_Pref", 5);
    AudioManager* audio = Start();
    audio->MusicManager();
    EXPECT_EQ(Store().GetInt("Music_Pref"), 5);
    EXPECT_EQ(Volume("Music"), 0.0f);
}

}  // namespace
}  // namespace jw::test
