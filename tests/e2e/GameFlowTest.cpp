// The whole game through the real binary from a fresh data directory, as a new player meets it: the
// splash and its privacy accept, the main menu, mode 0 and its first level in the street, cleaned by
// the level bot; the completion road (the weapon-unlock bar, the rating request of a mode's first
// level, the completion panel and its coins) and the next level; then levels 2 to 5 the same way,
// until the new-mode panel of the fifth level unlocks mode 1, which the menu then offers and plays.
// Waits run on the driver's clock (loading bars, panel pauses), so the run takes a few seconds.
#include <gmock/gmock.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using json = nlohmann::json;

class GameFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { data_ = FreshTempDir("flow"); }
    void TearDown() override { std::filesystem::remove_all(data_); }

    json Ok(const json& command) {
        json answer = d_->Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    void Step(double seconds) { Ok({{"cmd", "step"}, {"seconds", seconds}}); }
    bool Shown(const std::string& path) {
        return Ok({{"cmd", "object"}, {"target", {{"path", path}}}})["activeInHierarchy"].get<bool>();
    }
    bool OwnFlag(const std::string& path) {
        return Ok({{"cmd", "object"}, {"target", {{"path", path}}}})["activeSelf"].get<bool>();
    }
    std::string Text(const std::string& path) {
        return Ok({{"cmd", "widget"}, {"target", {{"path", path}}}})["text"].get<std::string>();
    }
    int Saved(const std::string& key) {
        return Ok({{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
    }
    json Scene() { return Ok({{"cmd", "scene"}}); }
    double TimeScale() { return Ok({{"cmd", "time"}})["timeScale"].get<double>(); }
    void Tap(const std::string& path) {
        EXPECT_EQ(Ok({{"cmd", "tap"}, {"target", {{"path", path}}}})["hit"], path)
            << "something lies over " << path;
        Ok({{"cmd", "step"}, {"frames", 2}});
    }
    // Steps in quarter seconds until `done` holds, at most `seconds` of game time; says whether it did.
    template <typename Done>
    bool StepUntil(double seconds, Done done) {
        for (double t = 0; t < seconds; t += 0.25) {
            if (done()) return true;
            Step(0.25);
        }
        return done();
    }
    // Waits out the loading panel that was just shown until the scene with `index` has loaded: every
    // scene keeps its own loading panel at "Canvas/Loading", hidden until it is used.
    void LoadsInto(int index) {
        ASSERT_TRUE(Shown("Canvas/Loading"));
        ASSERT_TRUE(StepUntil(15, [&] { return !Shown("Canvas/Loading"); }));
        Step(0.1);
        ASSERT_EQ(Scene()["index"], index);
    }
    // Plays the shown level with the bot until its completion value reaches 100.
    void CleanWithTheBot() {
        const json played = Ok({{"cmd", "bot"}});
        ASSERT_EQ(played["completed"], true) << played.dump();
        EXPECT_GT(played["shots"].get<int>(), 0);
    }
    // After a cleaned level: the 4 s pause, the weapon-unlock bar, then whichever panel follows. A full
    // bar waits for the player, who declines the video.
    std::string PanelAfterTheUnlockBar() {
        const char* const kNext[] = {"Canvas/Rate Us", "Canvas/New Mode", "Canvas/Complete"};
        std::string shown;
        StepUntil(20, [&] {
            if (Shown("Canvas/Weapon Unlock/Card/No Thanks")) Tap("Canvas/Weapon Unlock/Card/No Thanks");
            for (const char* panel : kNext)
                if (Shown(panel)) shown = panel;
            return !shown.empty();
        });
        return shown;
    }
    void StartInMode0() {
        Tap("Canvas/Panels/Home/Play");
        Tap("Canvas/Panels/Modes/Mode 0");
        Tap("Canvas/Panels/Guns/Card/Play");
        ASSERT_NO_FATAL_FAILURE(LoadsInto(2));
    }

    std::filesystem::path data_;
    std::unique_ptr<DriverProcess> d_;
};

TEST_F(GameFlowTest, ANewPlayerCleansTheStreetsFirstLevelsAndUnlocksTheParkMode) {
    d_ = std::make_unique<DriverProcess>(std::vector<std::string>{"--data-dir", data_.string()});
    Ok({{"cmd", "network"}, {"online", true}});
    Step(0.1);
    ASSERT_EQ(Scene()["name"], "Splash Screen");
    ASSERT_TRUE(Shown("Canvas/Privacy"));
    Tap("Canvas/Privacy/Card/Accept");
    EXPECT_EQ(Saved("privacy"), 1);
    ASSERT_NO_FATAL_FAILURE(LoadsInto(1));
    const int coins = Saved("totalCoins");
    EXPECT_EQ(Text("Canvas/Coins/Amount"), std::to_string(coins));
    ASSERT_NO_FATAL_FAILURE(StartInMode0());

    // Level 1: the street's first bay, its tutorial, the dirty car.
    EXPECT_EQ(Scene()["name"], "Gameplay Mode 0");
    EXPECT_EQ(Text("Canvas/Level"), "Level :1");
    EXPECT_TRUE(Shown("Levels/Level 1/Dirty"));
    EXPECT_TRUE(Shown("Canvas/Tutorial"));
    ASSERT_NO_FATAL_FAILURE(CleanWithTheBot());
    Step(0.1);
    EXPECT_TRUE(Shown("Levels/Level 1/Clean"));
    EXPECT_FALSE(Shown("Levels/Level 1/Dirty"));
    EXPECT_TRUE(Shown("Canvas/Confetti"));
    // A mode's first level asks for a rating, with time held, before it is recorded.
    ASSERT_EQ(PanelAfterTheUnlockBar(), "Canvas/Rate Us");
    EXPECT_EQ(TimeScale(), 0.0);
    EXPECT_EQ(Saved("currentLevel1"), 0);
    Tap("Canvas/Rate Us/Card/Later");
    Step(0.1);
    ASSERT_TRUE(Shown("Canvas/Complete"));
    EXPECT_EQ(Text("Canvas/Complete/Card/Coins/Amount"), "5000");
    EXPECT_EQ(Saved("totalCoins"), coins + 5000);
    EXPECT_EQ(Saved("currentLevel1"), 1);
    EXPECT_EQ(Saved("unlockedLevel1"), 1);
    Tap("Canvas/Complete/Card/Next");
    ASSERT_NO_FATAL_FAILURE(LoadsInto(2));
    EXPECT_EQ(Text("Canvas/Level"), "Level :2");
    EXPECT_TRUE(Shown("Levels/Level 2"));
    EXPECT_FALSE(Shown("Levels/Level 1"));
    EXPECT_TRUE(Shown("Street Display/Bay 1/Clean")) << "the first bay stays clean";
    EXPECT_TRUE(Shown("Canvas/Tutorial 2"));

    // Levels 2 to 4 are recorded straight away; each pays its coins.
    for (int level = 2; level <= 4; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(Text("Canvas/Level"), "Level :" + std::to_string(level));
        ASSERT_NO_FATAL_FAILURE(CleanWithTheBot());
        ASSERT_EQ(PanelAfterTheUnlockBar(), "Canvas/Complete");
        EXPECT_EQ(Saved("currentLevel1"), level);
        EXPECT_EQ(Saved("totalCoins"), coins + 5000 * level);
        Tap("Canvas/Complete/Card/Next");
        ASSERT_NO_FATAL_FAILURE(LoadsInto(2));
    }

    // The fifth level opens the new-mode panel; its button records the level, unlocks mode 1 and goes
    // to the menu.
    EXPECT_EQ(Text("Canvas/Level"), "Level :5");
    ASSERT_NO_FATAL_FAILURE(CleanWithTheBot());
    ASSERT_EQ(PanelAfterTheUnlockBar(), "Canvas/New Mode");
    EXPECT_EQ(TimeScale(), 0.0);
    EXPECT_EQ(Saved("unlockedMode"), 0);
    Tap("Canvas/New Mode/Card/Play");
    ASSERT_NO_FATAL_FAILURE(LoadsInto(1));
    EXPECT_EQ(Saved("currentLevel1"), 5);
    EXPECT_EQ(Saved("unlockedLevel1"), 5);
    EXPECT_EQ(Saved("currentMode"), 1);
    EXPECT_EQ(Saved("unlockedMode"), 1);
    EXPECT_EQ(Saved("NewModeUnlocked"), 1);
    EXPECT_EQ(Saved("totalCoins"), coins + 5000 * 5);
    EXPECT_EQ(Text("Canvas/Coins/Amount"), std::to_string(coins + 5000 * 5));

    // The menu offers mode 1 now, and playing it enters the park at its first level.
    Tap("Canvas/Panels/Home/Play");
    EXPECT_EQ(Text("Canvas/Panels/Modes/Mode 0/Progress/Text"), "50%");
    EXPECT_FALSE(OwnFlag("Canvas/Panels/Modes/Mode 1/Lock"));
    EXPECT_TRUE(OwnFlag("Canvas/Panels/Modes/Mode 2/Lock"));
    Tap("Canvas/Panels/Modes/Mode 1");
    Tap("Canvas/Panels/Guns/Card/Play");
    ASSERT_NO_FATAL_FAILURE(LoadsInto(3));
    EXPECT_EQ(Scene()["name"], "Gameplay Mode 1");
    EXPECT_EQ(Text("Canvas/Level"), "Level :1");
    EXPECT_TRUE(Shown("Levels/Level 1/Dirty"));
    EXPECT_EQ(d_->Finish(), 0);
}

}  // namespace
}  // namespace jw::test
