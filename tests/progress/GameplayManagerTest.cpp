// The level-complete road: detection at a completion value of 100, the clean objects and confetti, the
// four-second pause on scaled time, the weapon-unlock panel or its warning, the panel choice by mode
// and level, the recording with its coins, the mode unlock, and the guards that make a level count once.
#include <gmock/gmock.h>

#include "GameplayScene.hpp"
#include "ProgressFixture.hpp"
#include "core/WasherGun.hpp"
#include "menus/Loading.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/base/Settings.hpp"
#include "platform/services/TestReviewService.hpp"
#include "platform/system/Application.hpp"
#include "platform/time/Clock.hpp"
#include "player/MobileInput.hpp"
#include "progress/GameManager.hpp"
#include "progress/GameplayManager.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/ProgressKeys.hpp"
#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

// Indexed by mode, which counts from 0 while the key names count from 1: mode 2 uses
// kCurrentLevel3. The table of unlocked levels below has the same order.
const char* const kCurrentKeys[] = {keys::kCurrentLevel1, keys::kCurrentLevel2, keys::kCurrentLevel3,
                                    keys::kCurrentLevel4};
const char* const kUnlockedKeys[] = {keys::kUnlockedLevel1, keys::kUnlockedLevel2, keys::kUnlockedLevel3,
                                     keys::kUnlockedLevel4};

// Progress is saved first, then the scene is entered, and the tests either clean their way to the
// goal or call the manager directly. Coins are checked as a difference from coinsBefore_, so the
// balance a test starts with does not matter.
class GameplayManagerTest : public ProgressFixture {
  protected:
    // Saves the mode with both of its levels at `level` and enters the scene.
    GameplayManager* Enter(int mode, int level, int unlockedByVideo = 0) {
        SaveInt(keys::kCurrentMode, mode);
        // Modes outside 0 to 3 have no level keys. The check keeps the tests that pass -1, 5 or 6
        // from reading beyond the two tables.
        if (mode >= 0 && mode <= 3) {
            SaveInt(kCurrentKeys[mode], level);
            SaveInt(kUnlockedKeys[mode], level);
        }
        // Saved before the load like the rest, so the scene starts with it. With 4 here the unlock
        // panel is skipped.
        SaveInt(keys::kCurrentCharacterIndex, unlockedByVideo);
        LoadGameplay(GameplayScene());
        Step(2);
        // Read after the scene has started, so a first-run grant made by its GameManager is not
        // counted as earned.
        coinsBefore_ = SavedInt(keys::kTotalCoins);
        return Get<GameplayManager>("Play");
    }
    // Reaches the goal and waits out the completion pause.
    void CleanAndWait() {
        WasherGun::newPercentageHasBeenCleaned = 100;
        // The manager notices the value of 100 during this step, and the pause is counted from
        // there. The extra 0.05 seconds carry the wait past the end of the pause, whatever the
        // frame boundaries are.
        Step();
        StepSeconds(GameplayManager::kCompletionPause + 0.05);
    }
    int CoinsEarned() { return SavedInt(keys::kTotalCoins) - coinsBefore_; }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }

    int coinsBefore_ = 0;
};

TEST_F(GameplayManagerTest, TheDirtyObjectsShowAndTheLevelStartsIncomplete) {
    GameplayManager* play = Enter(0, 2);
    EXPECT_TRUE(Shown("Dirty"));
    EXPECT_FALSE(play->isComplete);
    EXPECT_EQ(LogCount(LogLevel::Info, "AAA"), 1);
    EXPECT_EQ(play->objectDirt.Get(), nullptr) << "this scene has no dirty surface";
}

TEST_F(GameplayManagerTest, CompletionStartsAtExactlyOneHundred) {
    GameplayManager* play = Enter(0, 2);
    // 99.5 would round to 100, so this catches a check made on a rounded percentage.
    WasherGun::newPercentageHasBeenCleaned = 99.5f;
    Step(3);
    EXPECT_FALSE(play->isComplete);
    WasherGun::newPercentageHasBeenCleaned = 100;
    Step();
    EXPECT_TRUE(play->isComplete);
    EXPECT_TRUE(Get<MobileInput>("Input")->isPressureOn) << "the toggle is switched over";
    EXPECT_TRUE(Get<AudioSource>("Sound")->IsPlaying());
    EXPECT_FALSE(Shown("Dirty"));
    EXPECT_TRUE(Shown("Clean"));
    EXPECT_TRUE(Shown("Confetti"));
}

TEST_F(GameplayManagerTest, TheWeaponUnlockPanelFollowsFourSecondsOfScaledTime) {
    Enter(0, 2);
    WasherGun::newPercentageHasBeenCleaned = 100;
    Step();
    StepSeconds(2);
    // With the scale at 0 the ten seconds add nothing to the pause. The sum of scaled time is 2 +
    // 1.9 = 3.9 at the second check, still short of four, and 4.05 at the last one.
    Clock::Main().TimeScale(0);  // paused: the pause holds
    StepSeconds(10);
    EXPECT_FALSE(Shown("Hud/Unlock"));
    Clock::Main().TimeScale(1);
    StepSeconds(1.9);
    EXPECT_FALSE(Shown("Hud/Unlock"));
    StepSeconds(0.15);
    EXPECT_TRUE(Shown("Hud/Unlock"));
    EXPECT_FALSE(Shown("Hud/Complete")) << "the unlock panel continues the road when it closes";
    EXPECT_EQ(CoinsEarned(), 0);
}

TEST_F(GameplayManagerTest, WithFourGunsUnlockedByVideoTheLevelIsRecordedAtOnce) {
    Enter(2, 2, 4);
    CleanAndWait();
    EXPECT_EQ(LogCount(LogLevel::Warning, "All Guns Has Been Unlocked."), 1);
    EXPECT_FALSE(Shown("Hud/Unlock"));
    EXPECT_TRUE(Shown("Hud/Complete"));
    // Mode 2 keeps its progress under the keys numbered 3, and level 2 advances to 3 without the
    // unlock panel being opened.
    EXPECT_EQ(SavedInt(keys::kCurrentLevel3), 3);
    EXPECT_EQ(SavedInt(keys::kUnlockedLevel3), 3);
    EXPECT_EQ(CoinsEarned(), 5000);
}

// In modes 0 to 3, level 0 asks for a rating. Level 4 offers a new mode only in modes 0 and 1, and
// the remaining rows are recorded at once. A mode outside that range opens nothing and pays
// nothing.
TEST_F(GameplayManagerTest, ThePanelChoiceFollowsTheModeAndTheLevel) {
    enum class Next { RateUs, NewMode, Recorded, Nothing };
    struct Case {
        int mode;
        int level;
        Next next;
    };
    const Case cases[] = {
        {0, 0, Next::RateUs},   {0, 4, Next::NewMode},  {0, 3, Next::Recorded}, {1, 0, Next::RateUs},
        {1, 4, Next::NewMode},  {1, 9, Next::Recorded}, {2, 0, Next::RateUs},   {2, 4, Next::Recorded},
        {3, 0, Next::RateUs},   {3, 4, Next::Recorded}, {3, 6, Next::Recorded}, {5, 4, Next::Nothing},
        {-1, 0, Next::Nothing},
    };
    for (const Case& c : cases) {
        // Each row runs on a freshly set up fixture. The test framework also calls SetUp before
        // the loop and TearDown after it, so both have to bear being called twice in a row.
        SetUp();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.level);
        Enter(c.mode, c.level);
        // Calls the panel's continue directly, which leaves out the cleaning and the four-second
        // pause.
        Get<GameplayManager>("Play")->watchAdBoolButton();
        EXPECT_EQ(Shown("Hud/RateUs"), c.next == Next::RateUs);
        EXPECT_EQ(Shown("Hud/NewMode"), c.next == Next::NewMode);
        EXPECT_EQ(Shown("Hud/Complete"), c.next == Next::Recorded);
        const bool frozen = c.next == Next::RateUs || c.next == Next::NewMode;
        // The rating and new-mode panels stop the clock at once. The completion panel does so only
        // later, so time still runs at this point.
        EXPECT_EQ(Clock::Main().TimeScale(), frozen ? 0.0f : 1.0f);
        if (c.mode >= 0 && c.mode <= 3) {
            // Only a recorded level advances: level 3 in mode 0 becomes 4, while level 4 stays 4
            // as long as the new-mode panel is waiting for an answer.
            EXPECT_EQ(SavedInt(kCurrentKeys[c.mode]), c.level + (c.next == Next::Recorded ? 1 : 0));
        }
        EXPECT_EQ(CoinsEarned(), c.next == Next::Recorded ? 5000 : 0);
        TearDown();
    }
}

TEST_F(GameplayManagerTest, ReplayingAnEarlierLevelPaysButMovesNothing) {
    Enter(1, 3);
    // Raised after entering, so level 3 is now an earlier level than the highest one unlocked.
    // Finishing it still pays 5000, but neither number changes.
    SaveInt(keys::kUnlockedLevel2, 8);
    Get<GameplayManager>("Play")->LevelCompleted();
    EXPECT_EQ(SavedInt(keys::kCurrentLevel2), 3);
    EXPECT_EQ(SavedInt(keys::kUnlockedLevel2), 8);
    EXPECT_EQ(CoinsEarned(), 5000);
    EXPECT_TRUE(Shown("Hud/Complete"));
}

TEST_F(GameplayManagerTest, AnUnknownModeLogsAndStillOpensTheCompletionPanel) {
    Enter(6, 0);
    Get<GameplayManager>("Play")->LevelCompleted();
    EXPECT_EQ(LogCount(LogLevel::Error, "You Are At Max Level"), 1);
    EXPECT_TRUE(Shown("Hud/Complete"));
    EXPECT_EQ(CoinsEarned(), 5000);
}

TEST_F(GameplayManagerTest, ALevelRecordedTwiceAdvancesAndPaysOnce) {
    GameplayManager* play = Enter(0, 3);
    play->LevelCompleted();
    // Without the guard this second call would move level 4 on to 5 and bring the coins to 10000.
    play->LevelCompleted();
    play->watchAdBoolButton();  // the unlock panel's continue pressed late changes nothing
    EXPECT_EQ(SavedInt(keys::kCurrentLevel1), 4);
    EXPECT_EQ(SavedInt(keys::kUnlockedLevel1), 4);
    EXPECT_EQ(CoinsEarned(), 5000);
    // Mode 0 at level 4 is the case that normally opens this panel, so the late continue would
    // show it if the choice were made afresh.
    EXPECT_FALSE(Shown("Hud/NewMode")) << "level 4 is now current, but the choice was made already";
}

TEST_F(GameplayManagerTest, UnlockingTheNextModeRecordsTheLevelAndGoesToTheMenuOnce) {
    GameplayManager* play = Enter(0, 4);
    const int modesBefore = SavedInt(keys::kUnlockedMode);
    play->NewModeUnlocked();
    // A second press must change nothing: otherwise the mode would go on to 2 and the unlocked
    // modes would rise by two.
    play->NewModeUnlocked();
    EXPECT_EQ(SavedInt(keys::kCurrentLevel1), 5);
    EXPECT_EQ(SavedInt(keys::kUnlockedLevel1), 5);
    EXPECT_EQ(SavedInt(keys::kCurrentMode), 1);
    EXPECT_EQ(SavedInt(keys::kUnlockedMode), modesBefore + 1);
    EXPECT_EQ(CoinsEarned(), 5000);
    EXPECT_EQ(SavedInt(keys::kNewModeUnlocked), 1);
    EXPECT_TRUE(Shown("Hud/Loading"));
    EXPECT_EQ(Loading::BuildIndex(), 1);
    // The level is recorded and paid on this road as well, but the loading panel takes the place
    // of the completion panel.
    EXPECT_FALSE(Shown("Hud/Complete"));
}

TEST_F(GameplayManagerTest, AFailedLevelCanStillComplete) {
    Enter(0, 2);
    // One step with this little time left opens the fail panel. The completion pause that follows
    // runs on scaled time, so the unlock panel can appear only if failing has not stopped the
    // clock.
    Get<GameplaySettings>("Play")->timeRemaining = 0.5f;
    Step();
    EXPECT_TRUE(Shown("Hud/Fail"));
    CleanAndWait();
    EXPECT_TRUE(Shown("Hud/Unlock"));
}

TEST_F(GameplayManagerTest, CompletingAboveTwentySecondsStopsTheCountdownBelowItDoesNot) {
    // One value on each side of the limit: with 100 seconds left the countdown must stand still
    // after completion, with 15 it must go on falling.
    for (const float left : {100.0f, 15.0f}) {
        SetUp();
        Enter(2, 2, 4);
        GameplaySettings* settings = Get<GameplaySettings>("Play");
        settings->timeRemaining = left;
        Get<GameplayManager>("Play")->LevelCompleted();
        // Read after LevelCompleted, so only what the countdown loses during the following 0.3
        // seconds counts.
        const float before = settings->timeRemaining;
        StepSeconds(0.3);  // the completion panel freezes time only after half a second
        EXPECT_EQ(settings->timeRemaining < before, left <= 20) << left;
        TearDown();
    }
}

TEST_F(GameplayManagerTest, NoCompletionStartsOnceALoadingPanelIsOpen) {
    GameplayManager* play = Enter(0, 2);
    // Leaving for the menu opens the loading panel before the goal is reached. The five seconds
    // are longer than the completion pause, so a completion that had started would have shown the
    // unlock panel by then.
    GameplayUi::Instance()->MainMenu();
    WasherGun::newPercentageHasBeenCleaned = 100;
    StepSeconds(5);
    EXPECT_FALSE(play->isComplete);
    EXPECT_TRUE(Shown("Dirty"));
    EXPECT_FALSE(Shown("Hud/Unlock"));
}

TEST_F(GameplayManagerTest, TheRatingLinkOpensTheStorePageAndRemembersIt) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Settings::Main().Set("links.storePage", Value(std::string("https://example.com/jetwash")));
    Enter(0, 0)->BtnRateUsLink();
    // The address is the one from the settings with the application's identifier appended as the
    // id parameter.
    EXPECT_THAT(opened, testing::ElementsAre("https://example.com/jetwash?id=" + Application::Identifier()));
    EXPECT_EQ(SavedInt(keys::kHasRated), 1);
}

TEST_F(GameplayManagerTest, ASceneWithoutItsReferencesIsRefusedAtLoad) {
    // Each piece includes its trailing comma, so the scene is still valid JSON without it. The
    // text must match GameplayScene character for character: if it is not found, replace throws
    // out_of_range.
    for (const std::string field : {R"("mobileInput": "../Input",)", R"("completeSound": "../Sound",)",
                                    R"("watchAdPanelObj": "../Hud/Unlock",)"}) {
        std::string scene = GameplayScene();
        scene.replace(scene.find(field), field.size(), "");
        EXPECT_THAT(LoadError(scene), testing::HasSubstr("must be set by the scene")) << field;
    }
}

// The level play's own copy of the review flow: started only on request, it logs the request's and
// the launch's outcome and holds the review information only between the two.
TEST_F(GameplayManagerTest, TheReviewFlowLogsEachOutcome) {
    struct Case {
        bool failRequests;
        const char* line;
        LogLevel level;
    };
    const Case cases[] = {
        {false, "In-app review flow launched successfully.", LogLevel::Info},
        {true, "Error requesting review flow: ServiceUnavailable", LogLevel::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto dir = FreshTempDir("review");
        TestReviewService review(dir / "review.json", 30, c.failRequests);
        // The current service is a plain pointer to a local object, so it is cleared at the end of
        // each row, before that object goes out of scope.
        ReviewService::SetCurrent(&review);
        GameplayManager* manager = Enter(0, 1);
        StepSeconds(1);
        EXPECT_EQ(LogCount(c.level, c.line), 0) << "nothing in the level play starts it";
        manager->RequestReview();
        StepSeconds(0.5);
        // When the request fails no dialog comes up, so there is an answer to give only in the
        // first row.
        if (review.DialogShowing()) review.Answer(5);
        StepSeconds(0.5);
        EXPECT_EQ(LogCount(c.level, c.line), 1);
        EXPECT_EQ(LogCount(LogLevel::Info, "Review flow request successful."), c.failRequests ? 0 : 1);
        ReviewService::SetCurrent(nullptr);
        Engine::Main().Reset();
        // Emptied for the next row, whose counts would otherwise include this row's messages.
        Log::ClearRing();
    }
}

}  // namespace
}  // namespace jw::test
