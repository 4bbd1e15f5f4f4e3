// Entering a level (the level shown for the saved mode and level, the tutorial hints) and the countdown
// with its display, its red zone, the flag that holds it back and the failure once at one second.
#include <gmock/gmock.h>

#include "GameplayScene.hpp"
#include "ProgressFixture.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/ProgressKeys.hpp"

namespace jw::test {
namespace {

class GameplaySettingsTest : public ProgressFixture {
  protected:
    GameplaySettings* Enter(float countdown = 240) {
        LoadGameplay(GameplayScene(countdown));
        Step();
        return Get<GameplaySettings>("Play");
    }
    std::string TimerText() { return Get<Text>("Hud/Timer")->text; }
    Color TimerColor() { return Get<Text>("Hud/Timer")->color; }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST(GameplaySettingsTimerText, MinutesAndSecondsAreFlooredAndTwoDigitsEach) {
    struct Case {
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {240.0f, "04:00"},
        {239.5f, "03:59"},
        {239.99f, "03:59"},
        {60.0f, "01:00"},
        {59.999f, "00:59"},
        {20.0f, "00:20"},
        {9.5f, "00:09"},
        {1.0f, "00:01"},
        {0.9f, "00:00"},
        {0.0f, "00:00"},
        {6000.0f, "100:00"},
        // Below zero the minutes floor to -1 and the seconds keep the sign of the time.
        {-0.5f, "-01:-01"},
        {-61.0f, "-02:-01"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameplaySettings::TimerText(c.seconds), c.text) << c.seconds;
}

TEST_F(GameplaySettingsTest, EntryShowsTheSavedLevelOfTheSavedMode) {
    struct Case {
        int mode;
        int mode0Level;
        int modeLevel;  // the current level saved for `mode`
        const char* shown;
        const char* hint;  // null: no hint
    };
    const Case cases[] = {
        {0, 0, 0, "Levels/Level 0", "Tutorial"},
        {0, 1, 1, "Levels/Level 1", "Tutorial 2"},
        {0, 2, 2, "Levels/Level 2", nullptr},
        // The hints follow mode 0's level, whatever mode is played.
        {1, 0, 2, "Levels/Level 2", "Tutorial"},
        {3, 5, 1, "Levels/Level 1", nullptr},
        // Played past the last level (or a damaged save): the nearest level there is.
        {0, 10, 10, "Levels/Level 2", nullptr},
        {2, 3, -4, "Levels/Level 0", nullptr},
    };
    const char* modeKeys[] = {keys::kCurrentLevel1, keys::kCurrentLevel2, keys::kCurrentLevel3,
                              keys::kCurrentLevel4};
    for (const Case& c : cases) {
        SetUp();
        SaveInt(keys::kCurrentMode, c.mode);
        SaveInt(keys::kCurrentLevel1, c.mode0Level);
        SaveInt(modeKeys[c.mode], c.modeLevel);
        GameplaySettings* play = Enter();
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << c.modeLevel);
        EXPECT_EQ(play->currentMode, c.mode);
        EXPECT_EQ(play->currentLevel, c.modeLevel);
        for (const char* level : {"Levels/Level 0", "Levels/Level 1", "Levels/Level 2"})
            EXPECT_EQ(Shown(level), std::string(level) == c.shown) << level;
        EXPECT_EQ(Shown("Tutorial"), c.hint != nullptr && std::string(c.hint) == "Tutorial");
        EXPECT_EQ(Shown("Tutorial 2"), c.hint != nullptr && std::string(c.hint) == "Tutorial 2");
        const bool outside = c.modeLevel < 0 || c.modeLevel > 2;
        EXPECT_EQ(LogCount(LogLevel::Warning, "is not in this scene"), outside ? 1 : 0);
        TearDown();
    }
}

TEST_F(GameplaySettingsTest, AModeWithoutSavedLevelsKeepsTheSceneLevel) {
    SaveInt(keys::kCurrentMode, 7);
    SaveInt(keys::kCurrentLevel1, 2);
    GameplaySettings* play = Enter();
    EXPECT_EQ(play->currentMode, 7);
    EXPECT_EQ(play->currentLevel, 0);
    EXPECT_TRUE(Shown("Levels/Level 0"));
}

TEST_F(GameplaySettingsTest, TheEntryClearsTheFlagAndTheShownLevelRaisesItInTheSameFrame) {
    GameplaySettings::isTimeStart = true;  // left by the previous scene
    LoadGameplay(GameplayScene());
    Step();
    // The entry cleared the flag, then showed the level, whose set-up (run as it first became
    // active) raised it again, before the frame was drawn.
    EXPECT_TRUE(GameplaySettings::isTimeStart);
    Step();
    EXPECT_EQ(TimerText(), "03:59") << "the first text shown";
}

TEST_F(GameplaySettingsTest, TheFlagHoldsTheCountdownBackOnlyAboveTwentySeconds) {
    struct Case {
        float start;
        bool flag;
        bool runs;
    };
    const Case cases[] = {{25, true, true}, {25, false, false}, {20, false, true}, {15, true, true}};
    for (const Case& c : cases) {
        SetUp();
        GameplaySettings* play = Enter(c.start);
        Step();  // the level's set-up raises the flag
        GameplaySettings::isTimeStart = c.flag;
        const float before = play->timeRemaining;
        StepSeconds(1);
        EXPECT_EQ(play->timeRemaining < before, c.runs) << c.start << (c.flag ? " flag on" : " flag off");
        TearDown();
    }
}

TEST_F(GameplaySettingsTest, TheTextTurnsRedAtTwentySecondsAndTheLevelFailsOnceAtOne) {
    GameplaySettings* play = Enter(22);
    Step();
    StepSeconds(1.5);
    EXPECT_EQ(TimerText(), "00:20");
    EXPECT_NE(TimerColor(), (Color{1, 0, 0, 1})) << "21 s: still above the red zone";
    StepSeconds(1);
    EXPECT_EQ(TimerColor(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(Shown("Hud/Fail"));
    StepSeconds(18.6);
    EXPECT_TRUE(Shown("Hud/Fail"));
    EXPECT_TRUE(play->isFailPanelOpen_bool);
    EXPECT_EQ(TimerText(), "00:00");
    const float stopped = play->timeRemaining;
    EXPECT_LE(stopped, 1.0f);
    EXPECT_GT(stopped, 1.0f - 1.0f / 60.0f - 1e-4f);
    // Later frames change nothing: the panel is not opened again, the time stays, the scale too.
    Find("Hud/Fail")->SetActive(false);
    StepSeconds(2);
    EXPECT_FALSE(Shown("Hud/Fail"));
    EXPECT_EQ(play->timeRemaining, stopped);
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
}

TEST_F(GameplaySettingsTest, AFrozenTimeScaleHoldsTheCountdownEvenInTheRedZone) {
    GameplaySettings* play = Enter(10);
    Step();
    Clock::Main().TimeScale(0);
    const float before = play->timeRemaining;
    StepSeconds(30);
    EXPECT_EQ(play->timeRemaining, before);
    EXPECT_FALSE(Shown("Hud/Fail"));
}

TEST_F(GameplaySettingsTest, ASceneWithoutItsManagerIsRefusedAtLoad) {
    std::string scene = GameplayScene();
    const std::string field = R"("type": "GameplaySettings", "mgr": "../Game",)";
    scene.replace(scene.find(field), field.size(), R"("type": "GameplaySettings",)");
    EXPECT_THAT(LoadError(scene), testing::HasSubstr("GameplaySettings.mgr must be set by the scene"));
}

}  // namespace
}  // namespace jw::test
