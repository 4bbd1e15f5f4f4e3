// The gameplay HUD: the reset of both cleaned-share values and the bar, the level label, the panels and
// the time scale, the completion coins, the ways out through the loading panel, and the video offers.
#include <gmock/gmock.h>

#include "GameplayScene.hpp"
#include "ProgressFixture.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "menus/Loading.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameplayManager.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"
#include "support/ScriptedAdService.hpp"

namespace jw::test {
namespace {

// The HUD alone, with its two references resolved to child objects by name. The panel starts
// inactive so that opening it can be seen. The load test below replaces the first "AdPanel" in
// this text, so the reference must stay ahead of the child of that name.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "GameplayUi", "pnlShowAd": "AdPanel", "dirtCleaned_Fill": "Bar"}],
   "children": [{"name": "AdPanel", "active": false}, {"name": "Bar", "components": [{"type": "Image"}]}]}]})";

// Both tables are indexed by mode and hold modes 0 to 3 only, so a caller with another mode must
// check before indexing, as Enter does.
const char* const kCurrentKeys[] = {keys::kCurrentLevel1, keys::kCurrentLevel2, keys::kCurrentLevel3,
                                    keys::kCurrentLevel4};
const char* const kUnlockedKeys[] = {keys::kUnlockedLevel1, keys::kUnlockedLevel2, keys::kUnlockedLevel3,
                                     keys::kUnlockedLevel4};

class GameplayUiTest : public ProgressFixture {};

// Both values are static and outlive a scene, so the 70 and 90 stand in for a finished level and
// must be gone after the first frame. The bar shows the share divided by 100: the test then sets
// 50 and expects a fill of 0.5.
TEST_F(GameplayUiTest, StartsFromZeroAndFillsTheBarFromTheCompletionValue) {
    WasherGun::newPercentageHasBeenCleaned = 70;  // left by the previous level
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 90;
    LoadText(kScene);
    EXPECT_EQ(GameplayUi::Instance(), Get<GameplayUi>("Hud"));
    Step();
    EXPECT_EQ(WasherGun::newPercentageHasBeenCleaned, 0.0f);
    EXPECT_EQ(WasherGun::totalObjectPercentgeHasBeenCleanedTextValue, 0.0f);
    EXPECT_EQ(Get<Image>("Hud/Bar")->fillAmount, 0.0f);
    WasherGun::newPercentageHasBeenCleaned = 50;
    Step();
    EXPECT_EQ(Get<Image>("Hud/Bar")->fillAmount, 0.5f);
}

TEST_F(GameplayUiTest, TheAdWaitPanelOpensOnRequestAndStaysOpen) {
    LoadText(kScene);
    Step();
    GameplayUi::Instance()->ShowAdWaitTimer();
    EXPECT_TRUE(Find("Hud/AdPanel")->ActiveSelf());
    GameplayUi::Instance()->ShowAdWaitTimer();
    EXPECT_TRUE(Find("Hud/AdPanel")->ActiveSelf());
}

TEST_F(GameplayUiTest, AHudWithoutItsAdWaitPanelIsRefusedAtLoad) {
    std::string scene = kScene;
    // The nine characters are the quoted name without its comma, so the text becomes "pnlShowAd":
    // null, and stays valid JSON. The load then fails for the missing panel and not for its
    // syntax.
    scene.replace(scene.find("\"AdPanel\","), 9, "null");
    EXPECT_THAT(LoadError(scene), ::testing::HasSubstr("Hud: GameplayUi.pnlShowAd must be set by the scene"));
}

// The whole HUD in the small gameplay scene: labels, panels and time, the ways out, and the offers.
class GameplayHudTest : public ProgressFixture {
  protected:
    // Saves the mode with its current and unlocked level, loads the gameplay scene and returns its
    // HUD. For a mode outside 0 to 3 the level is ignored, since there is no key to save it under.
    GameplayUi* Enter(int mode, int level) {
        SaveInt(keys::kCurrentMode, mode);
        if (mode >= 0 && mode <= 3) {
            SaveInt(kCurrentKeys[mode], level);
            SaveInt(kUnlockedKeys[mode], level);
        }
        // The saves above must come before the load, because the entry picks its mode and level
        // from them.
        LoadGameplay(GameplayScene());
        Step(2);
        // Taken after the entry, so CoinsEarned counts only what the test itself brings in.
        coinsBefore_ = SavedInt(keys::kTotalCoins);
        return GameplayUi::Instance();
    }
    // Makes a rewarded video available to the facade.
    void VideoAvailable() {
        // The two frames let the facade notice the video before it is asked. The ASSERT needs a
        // function that returns void, and a failure in it ends this helper, not the calling test.
        ads_.MakeRewardAvailable();
        Step(2);
        ASSERT_TRUE(AdsManager::Instance()->RewardIsAvailable());
    }
    // Reads the saved total, so coins count here only once they have been stored.
    int CoinsEarned() { return SavedInt(keys::kTotalCoins) - coinsBefore_; }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }

    // Built with the fixture, before SetUp, so a test that runs SetUp and TearDown for each of its
    // cases uses the same service in all of them.
    ScriptedAdService ads_;
    int coinsBefore_ = 0;
};

// The label is the saved level plus one: level 7 of mode 1 reads "Level :8". Mode 9 has no levels,
// so mode 0's level 4 gives "Level :5".
TEST_F(GameplayHudTest, TheLevelLabelCountsFromOneInTheSavedMode) {
    struct Case {
        int mode;
        int level;
        int mode0Level;
        const char* label;
    };
    const Case cases[] = {
        {0, 0, 0, "Level :1"},
        {1, 7, 2, "Level :8"},
        {3, 11, 0, "Level :12"},
        // A mode without levels of its own shows the first mode's.
        {9, 0, 4, "Level :5"},
    };
    for (const Case& c : cases) {
        // Gives each case a new engine on top of the SetUp that gtest has already run, and the
        // TearDown below is likewise followed by gtest's own. Both must therefore stand being run
        // twice in a row.
        SetUp();
        // Matters only for mode 9: in mode 0 Enter writes its own level over this one, and modes 1
        // and 3 read other keys.
        SaveInt(keys::kCurrentLevel1, c.mode0Level);
        GameplayUi* hud = Enter(c.mode, c.level);
        EXPECT_EQ(Get<Text>("Hud/Level")->text, c.label) << c.mode;
        // Seven is the length of "Level :", so "Level :12" leaves "12". The index field holds the
        // number as shown, counted from one.
        EXPECT_EQ(hud->currentLevetIndex, std::stoi(std::string(c.label).substr(7)));
        TearDown();
    }
}

// Resume only hides the panel and leaves the scale at 0; ResumeTime sets it back to 1. A button
// that continues the game needs both calls. The fail panel, unlike pause, leaves time running.
TEST_F(GameplayHudTest, PauseFreezesTimeAndResumeNeedsResumeTimeToo) {
    GameplayUi* hud = Enter(0, 2);
    hud->ShowPause();
    EXPECT_TRUE(Shown("Hud/Pause"));
    EXPECT_EQ(Clock::Main().TimeScale(), 0.0f);
    hud->Resume();
    EXPECT_FALSE(Shown("Hud/Pause"));
    EXPECT_EQ(Clock::Main().TimeScale(), 0.0f);
    hud->ResumeTime();
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    hud->ShowFail();
    EXPECT_TRUE(Shown("Hud/Fail"));
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
}

TEST_F(GameplayHudTest, ClosingAPanelShowsTheRectangleAdvertisement) {
    GameplayUi* hud = Enter(0, 2);
    hud->ShowFail();
    hud->ClosePanel(Ref<SceneObject>(Find("Hud/Fail")));
    EXPECT_FALSE(Shown("Hud/Fail"));
    // The first close only asks for the rectangle, and its view is counted after this wait. The
    // second close below finds it loaded, so it is checked with no frame in between.
    StepSeconds(1.2);
    EXPECT_EQ(ads_.Views(AdFormat::Rectangle), 1) << "the first request loads the rectangle";
    hud->ShowPause();
    hud->ClosePanel(Ref<SceneObject>(Find("Hud/Pause")));
    EXPECT_FALSE(Shown("Hud/Pause"));
    EXPECT_TRUE(ads_.BannerVisible(AdFormat::Rectangle));
}

TEST_F(GameplayHudTest, TheCompletionPanelPaysOnceAndFreezesTimeHalfASecondLater) {
    GameplayUi* hud = Enter(0, 2);
    GameplaySettings::isTimeStart = true;
    hud->LevelCompleteCoins();
    // The repeated call must add nothing: the total grows by 5000, not 10000.
    hud->LevelCompleteCoins();
    EXPECT_TRUE(Shown("Hud/Complete"));
    EXPECT_EQ(CoinsEarned(), 5000);
    EXPECT_FALSE(GameplaySettings::isTimeStart);
    // The two waits bracket the half second: at 0.45 s time still runs, at 0.55 s it is frozen.
    // The delay leaves the panel some running time before the scale drops to 0.
    StepSeconds(0.45);
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    StepSeconds(0.1);
    EXPECT_EQ(Clock::Main().TimeScale(), 0.0f);
}

TEST_F(GameplayHudTest, NextLevelReloadsTheSceneWhileTheModeHasLevelsLeft) {
    struct Case {
        int mode;
        int current;  // after the level was recorded
        int index;
    };
    // Modes 0 and 2 end at 10 and mode 1 at 20, compared with the level after the advance: in mode
    // 1, 19 reloads the gameplay scene and 20 leads to index 1, the menu. Mode 3 and the negative
    // mode go to the menu whatever their level.
    const Case cases[] = {
        {0, 9, kGameplayIndex},
        {0, 10, 1},
        {1, 19, kGameplayIndex},
        {1, 20, 1},
        {2, 9, kGameplayIndex},
        {2, 10, 1},
        {3, 0, 1},
        {-2, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Enter(c.mode, c.current)->NextLevel();
        EXPECT_TRUE(Shown("Hud/Loading"));
        EXPECT_EQ(Loading::BuildIndex(), c.index) << "mode " << c.mode << " level " << c.current;
        // Reaching the end of modes 0 to 2 is normal and logs nothing; the error marks a mode that
        // has no next level to offer.
        const bool known = c.mode >= 0 && c.mode <= 2;
        EXPECT_EQ(LogCount(LogLevel::Error, "Current Level is not less than 10."), known ? 0 : 1);
        TearDown();
    }
}

TEST_F(GameplayHudTest, RestartAndMainMenuLeaveWithoutTouchingTheProgress) {
    Enter(1, 5)->Restart();
    EXPECT_EQ(Loading::BuildIndex(), kGameplayIndex);
    EXPECT_TRUE(Shown("Hud/Loading"));
    // No frame has run since Restart, so the same HUD is still there and its second request
    // replaces the first: the index goes from 2 to 1.
    GameplayUi::Instance()->MainMenu();
    EXPECT_EQ(Loading::BuildIndex(), 1);
    EXPECT_EQ(SavedInt(keys::kCurrentLevel2), 5);
    EXPECT_EQ(SavedInt(keys::kUnlockedLevel2), 5);
}

TEST_F(GameplayHudTest, RestartFromTheCompletionPanelUndoesTheAdvanceButNeverBelowZero) {
    struct Case {
        int mode;
        int saved;  // both values, after recording
        int after;
    };
    // Each case loses one level in both values, so 8 becomes 7, while a saved 0 stays 0 instead of
    // turning into -1.
    const Case cases[] = {{0, 4, 3}, {1, 8, 7}, {3, 1, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        // Marks mode 0 with a 6 that a restart in another mode must not touch. For the mode 0 case
        // Enter replaces it with 4, which is why the check below leaves that case out.
        SaveInt(keys::kCurrentLevel1, 6);
        SaveInt(keys::kUnlockedLevel1, 6);
        Enter(c.mode, c.saved)->LevelCompleteRestartButton();
        EXPECT_EQ(SavedInt(kCurrentKeys[c.mode]), c.after) << c.mode;
        EXPECT_EQ(SavedInt(kUnlockedKeys[c.mode]), c.after) << c.mode;
        if (c.mode != 0) {
            EXPECT_EQ(SavedInt(keys::kCurrentLevel1), 6) << "other modes stay";
        }
        EXPECT_EQ(Loading::BuildIndex(), kGameplayIndex);
        EXPECT_TRUE(Shown("Hud/Loading"));
        TearDown();
    }
}

TEST_F(GameplayHudTest, WithoutAVideoDoubleCoinsAndSkipLevelDoNothing) {
    GameplayUi* hud = Enter(0, 2);
    hud->LevelCompleteCoins();
    // Taken after the completion, so the log comparison covers just the two presses.
    const uint64_t logBefore = Log::Next();
    hud->AdsManager_OnRewardDoubleCoins();
    hud->ShowRewardSkipLevel();
    EXPECT_EQ(CoinsEarned(), 5000);
    EXPECT_EQ(Get<Text>("Hud/Complete/Score")->text, "5000");
    EXPECT_TRUE(Shown("Hud/Complete/Double"));
    EXPECT_FALSE(Shown("Hud/Loading"));
    EXPECT_EQ(SavedInt(keys::kCurrentLevel1), 2);
    EXPECT_EQ(ads_.Shows(AdFormat::Rewarded), 0);
    EXPECT_EQ(Log::Since(logBefore).size(), 0u) << "not a word";
}

TEST_F(GameplayHudTest, DoubleCoinsByVideoPaysOnceAndRestartsTime) {
    GameplayUi* hud = Enter(0, 2);
    VideoAvailable();
    hud->LevelCompleteCoins();
    // Passes the half second after which completion freezes time, so the later scale of 1 can only
    // come from the reward.
    StepSeconds(0.6);
    ASSERT_EQ(Clock::Main().TimeScale(), 0.0f);
    hud->ShowRewardDoubleCoins();
    EXPECT_EQ(ads_.Shows(AdFormat::Rewarded), 1);
    ads_.FinishShowing();
    Step(2);
    // A second video is ready on purpose: the repeated press must be turned down because the coins
    // were already doubled, not for lack of a video. The count of shows therefore stays at 1.
    VideoAvailable();
    hud->AdsManager_OnRewardDoubleCoins();  // pressed again with a fresh video: nothing more
    EXPECT_EQ(CoinsEarned(), 10000);
    EXPECT_EQ(Get<Text>("Hud/Complete/Score")->text, "10000");
    EXPECT_FALSE(Shown("Hud/Complete/Double"));
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    EXPECT_EQ(LogCount(LogLevel::Info, "double Reward 1"), 1);
    EXPECT_EQ(LogCount(LogLevel::Info, "double Reward"), 2) << "the 1 line and the grant's own";
    EXPECT_EQ(ads_.Shows(AdFormat::Rewarded), 1);
}

TEST_F(GameplayHudTest, SkipLevelByVideoCountsTheLevelWithoutCoinsAndLeaves) {
    GameplayUi* hud = Enter(0, 3);
    VideoAvailable();
    // The video is never finished in this test, so the saved levels, the build index and the
    // loading panel are all in place as soon as this call returns.
    hud->ShowRewardSkipLevel();
    EXPECT_EQ(SavedInt(keys::kCurrentLevel1), 4);
    EXPECT_EQ(SavedInt(keys::kUnlockedLevel1), 4);
    EXPECT_EQ(CoinsEarned(), 0);
    EXPECT_EQ(Loading::BuildIndex(), kGameplayIndex);
    EXPECT_TRUE(Shown("Hud/Loading"));
    EXPECT_EQ(WasherGun::newPercentageHasBeenCleaned, 100.0f);
    // The completion value of 100 does not start a completion on the way out.
    StepSeconds(5);
    EXPECT_FALSE(Get<GameplayManager>("Play")->isComplete);
    EXPECT_FALSE(Shown("Hud/Unlock"));
    EXPECT_FALSE(Shown("Hud/Complete"));
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
}

TEST_F(GameplayHudTest, SkippingTheLastLevelOfAModeGoesToTheMenu) {
    // Skipping moves level 9 to 10, where mode 0 ends, so the way out is the menu and not another
    // gameplay scene.
    GameplayUi* hud = Enter(0, 9);
    VideoAvailable();
    hud->ShowRewardSkipLevel();
    EXPECT_EQ(SavedInt(keys::kCurrentLevel1), 10);
    EXPECT_EQ(Loading::BuildIndex(), 1);
}

TEST_F(GameplayHudTest, TheRefillOfferHidesItsPanelAndFillsTheTankEvenWithoutAVideo) {
    std::string scene = GameplayScene();
    // The tank goes in front of the "Play" object, so its text ends with a comma. Its image and
    // text references name its own children.
    scene.insert(
        scene.find(R"({"name": "Play")"),
        R"({"name": "Tank", "components": [{"type": "WaterUsage", "waterLevelImage": "Fill", "waterPercentage_text": "Left"}],
                 "children": [{"name": "Fill", "components": [{"type": "Image"}]}, {"name": "Left", "components": [{"type": "Text"}]}]},)");
    LoadGameplay(scene);
    Step(2);
    // Using up the full level of 1 is what brings up the wait panel. No video has been made
    // available, yet the call below hides the panel and restores the level to 1.
    WaterUsage::Instance()->DecreaseWaterLevel(1);
    EXPECT_TRUE(Shown("Hud/AdWait"));
    GameplayUi::Instance()->OnRewardAdSucess();
    EXPECT_FALSE(Shown("Hud/AdWait"));
    EXPECT_EQ(WaterUsage::Instance()->currentWaterLevel, 1.0f);
}

}  // namespace
}  // namespace jw::test
