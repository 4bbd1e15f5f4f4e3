// The scene flow: the loading panel's bar, texts and late build index, the splash on first and
// second launch, and the timed splash bar.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "MenusFixture.hpp"
#include "menus/Loading.hpp"
#include "menus/Splash.hpp"
#include "menus/SplashLoading.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "services/AdsManager.hpp"
#include "support/ScriptedAdService.hpp"

namespace jw::test {
namespace {

// Drives the loading panel and the two splash components through small JSON scenes on a stepped
// clock, checking what shows and which scene is current at chosen moments. A loading test loads
// the panel inactive, stores a build index and then activates the panel, which runs the bar and
// ends in a scene change. The splash tests reach the same panel through the privacy choice, or use
// the timed bar, which needs no panel. Time passes only through the step calls, so the checks are
// placed just before and just after each expected change.
constexpr const char* kLoadingScene = R"({"objects": [
  {"name": "Loading", "active": false,
   "components": [{"type": "Loading", "imageLoading": "Bar", "loadingPercentageText": "Text"}],
   "children": [{"name": "Bar", "components": [{"type": "Image"}]}, {"name": "Text", "components": [{"type": "Text"}]}]}]})";

class LoadingTest : public MenusFixture {
  protected:
    // The scene is given the menu's name, so a later change to a gameplay scene shows up in
    // SceneName().
    void Start() { LoadText(kLoadingScene, "MainMenu"); }
    // Activation is what starts the panel, so anything it must see at its start has to be set
    // before this call.
    void Show() { Find("Loading")->SetActive(true); }
    std::string Percent() { return Get<Text>("Loading/Text")->text; }
    float Fill() { return Get<Image>("Loading/Bar")->fillAmount; }
};

TEST_F(LoadingTest, TheTextStepsThroughWholePercentagesAndTheSceneLoadsAfterTheBar) {
    Start();
    Loading::BuildIndex(3);
    Show();
    EXPECT_EQ(Percent(), "0%");
    struct Sample {
        double at;
        std::string text;
    };
    // Frames of 1/60 s: the bar reads the clock at the start of each routine step.
    const Sample samples[] = {{1.0, "10%"}, {5.0, "50%"}, {9.5, "95%"}};
    double now = 0;
    for (const Sample& s : samples) {
        // Sample times count from showing the panel, so only the difference is stepped: 1 s, then
        // 4 s, then 4.5 s.
        StepSeconds(s.at - now);
        now = s.at;
        EXPECT_EQ(Percent(), s.text) << s.at;
        EXPECT_NEAR(Fill(), s.at / 10, 0.02) << s.at;
    }
    StepSeconds(10.05 - now);
    EXPECT_EQ(SceneName(), "MainMenu");  // still on the panel during the 0.1 s after the bar
    StepSeconds(0.15);
    EXPECT_EQ(SceneName(), "Gameplay Mode 1");
    // About 10.2 s at 60 frames a second is some 610 frames, so more than 500 lines means the
    // message is logged nearly every frame of the bar.
    EXPECT_GT(LogCount(LogLevel::Info, "loading in progress1"), 500);
}

TEST_F(LoadingTest, TheRectangleShowsDuringTheBarExceptInTheSplashScreen) {
    struct Case {
        const char* scene;
        bool rectangle;
    };
    const Case cases[] = {{"Splash Screen", false}, {"MainMenu", true}, {"Gameplay Mode 0", true}};
    ScriptedAdService ads;  // one service for the run: the facade outlives the scenes
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LoadText(kLoadingScene, c.scene);
        // The facade survives the scene loads, so only the first pass that finds it uninitialised
        // sets it up.
        if (!AdsManager::isInitialized)
            AdsManager::Instance()->InitializeAds();  // the rectangle loads hidden
        StepSeconds(3);
        // Hidden beforehand, so a rectangle seen later can only come from showing the panel.
        ASSERT_FALSE(ads.BannerVisible(AdFormat::Rectangle));
        Loading::BuildIndex(1);
        Show();
        StepSeconds(3);
        EXPECT_EQ(ads.BannerVisible(AdFormat::Rectangle), c.rectangle);
        // 3 s and 7.05 s make 10.05 s: past the 10 s bar, but still inside the 0.1 s wait before
        // the load.
        StepSeconds(7.05);  // the bar is full: the rectangle goes before the scene changes
        EXPECT_FALSE(ads.BannerVisible(AdFormat::Rectangle));
    }
    Engine::Main().Reset();  // the facade ends before its service
}

// The value is rounded, not cut off: 0.376 gives 38%, and 0.999 already reads 100% before the bar
// is full.
TEST_F(LoadingTest, PercentTextsHaveNoSpaceAndNoDecimals) {
    const std::pair<float, const char*> cases[] = {
        {0, "0%"}, {0.004f, "0%"}, {0.376f, "38%"}, {0.999f, "100%"}, {1, "100%"}};
    for (const auto& [fill, text] : cases) EXPECT_EQ(Loading::PercentText(fill), text) << fill;
}

TEST_F(LoadingTest, TheIndexIsReadWhenTheBarIsFull) {
    Start();
    Loading::BuildIndex(2);
    Show();
    StepSeconds(5);
    // Index 2 was stored when the panel started; ending in the scene of index 4 proves that the
    // value is not captured at that point.
    Loading::BuildIndex(4);  // a caller that set it after showing the panel
    StepSeconds(5.3);
    EXPECT_EQ(SceneName(), "Gameplay Mode 2");
}

TEST_F(LoadingTest, ShowingThePanelRestoresTheTimeScale) {
    Start();
    Loading::BuildIndex(1);
    Clock::Main().TimeScale(0);
    Show();
    // Checked without stepping a frame, so the scale must be restored during activation itself.
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    StepSeconds(10.3);
    EXPECT_EQ(SceneIndex(), 1);
}

TEST_F(LoadingTest, AnIndexWithNoSceneToLoadLoadsTheMainMenuWithAnError) {
    // One entry past the shipped list, naming a file that does not exist.
    auto entries = Engine::Main().Builds().Entries();
    // The list's size serves as the new entry's index, which relies on the existing indices
    // running from 0 without gaps.
    const int lost = static_cast<int>(entries.size());
    entries.push_back({lost, "Lost", "no_such_scene.json"});
    Engine::Main().Builds().Set(entries);
    struct Case {
        int index;
        std::string error;
    };
    const Case cases[] = {
        {lost + 1, fmt::format("build index {} is not in the build list", lost + 1)},
        {-1, "build index -1 is not in the build list"},
        {99, "build index 99 is not in the build list"},
        {lost, fmt::format("the scene file 'no_such_scene.json' of build index {} is missing", lost)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Start();
        Loading::BuildIndex(c.index);
        Show();
        StepSeconds(10.3);
        // Start() already uses this name, so it proves little alone; the scene index and the
        // logged error show that the fallback ran.
        EXPECT_EQ(SceneName(), "MainMenu");
        EXPECT_EQ(SceneIndex(), 1);
        EXPECT_EQ(LogCount(LogLevel::Error, c.error), 1);
    }
}

TEST_F(LoadingTest, APanelThatHasLoadedOnceHidesItselfWhenShownAgain) {
    Start();
    // Puts the panel in its already-loaded state directly, without running a whole bar first.
    Get<Loading>("Loading")->isLoadScene = false;
    Show();
    EXPECT_FALSE(Find("Loading")->ActiveSelf());
    EXPECT_EQ(Percent(), "0%");
}

// The panel's bar is shortened to 4 s here, and it has no percentage text, so the panel must also
// work without one.
constexpr const char* kSplashScene = R"({"objects": [
  {"name": "Splash", "components": [{"type": "Splash", "pnlPrivacy": "../Privacy", "pnlLoading": "../Loading"}]},
  {"name": "Privacy", "active": false},
  {"name": "Loading", "active": false, "components": [{"type": "Loading", "imageLoading": "Bar", "loadingTime": 4}],
   "children": [{"name": "Bar", "components": [{"type": "Image"}]}]}]})";

class SplashTest : public MenusFixture {};

TEST_F(SplashTest, FirstAndSecondLaunch) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {{"first launch waits for accept", false}, {"second launch loads at once", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes the acceptance stored by the previous case, so each launch starts from exactly the
        // preferences set here.
        PreferencesStore::Current().DeleteAll();
        if (c.accepted) PreferencesStore::Current().SetInt("privacy", 1);
        LoadText(kSplashScene, "Splash Screen");
        Step();
        EXPECT_EQ(Find("Privacy")->ActiveSelf(), !c.accepted);
        EXPECT_EQ(Find("Loading")->ActiveSelf(), c.accepted);
        if (!c.accepted) {
            // Far longer than the 4 s bar, so a load started too early would have finished by now.
            StepSeconds(30);
            EXPECT_EQ(SceneName(), "Splash Screen");  // nothing loads before accept
            Get<Splash>("Splash")->ReadPrivacy();
            EXPECT_THAT(openedLinks, ::testing::ElementsAre("https://example.com/privacy"));
            Get<Splash>("Splash")->AcceptPrivacy();
            EXPECT_EQ(PreferencesStore::Current().GetInt("privacy"), 1);
            EXPECT_FALSE(Find("Privacy")->ActiveSelf());
            EXPECT_TRUE(Find("Loading")->ActiveSelf());
        }
        // Covers the 4 s bar and the short wait after it, in both cases.
        StepSeconds(4.3);
        EXPECT_EQ(SceneName(), "MainMenu");
        openedLinks.clear();
    }
}

TEST_F(SplashTest, TheTimedSplashBarLoadsTheMenuByNameAfterItsWaits) {
    LoadText(
        R"({"objects": [{"name": "Splash", "components": [{"type": "SplashLoading", "fillImage": "Bar"}],
                 "children": [{"name": "Bar", "components": [{"type": "Image"}]}]}]})",
        "Splash Screen");
    // Half full at 4.5 s, which fits a bar of 9 s.
    StepSeconds(4.5);
    EXPECT_NEAR(Get<Image>("Splash/Bar")->fillAmount, 0.5f, 0.01f);
    StepSeconds(4.6);  // the bar is full at 9 s
    // At 9.1 s the bar is full but the routine is still in its closing wait.
    EXPECT_TRUE(Get<SplashLoading>("Splash")->isRoutineRunning);
    EXPECT_EQ(Get<Image>("Splash/Bar")->fillAmount, 1.0f);
    // Now at 12.8 s and still on the splash; the next half second reaches 13.3 s, so the menu must
    // load between those two times.
    StepSeconds(3.7);
    EXPECT_EQ(SceneName(), "Splash Screen");
    StepSeconds(0.5);
    EXPECT_EQ(SceneName(), "MainMenu");
}

}  // namespace
}  // namespace jw::test
