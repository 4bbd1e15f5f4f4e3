// The level play through the real binary and its driver, on the small level-play scene (build index
// 6 of a build list of the test's own, after the shipped six): a level sprayed clean down the whole
// completion road to the next level, a countdown that runs out, and a tank that runs dry with and without the
// refill video.
#include <gmock/gmock.h>

#include <fstream>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using json = nlohmann::json;

// The shipped scenes, then the level-play scene at index 6, so its next-level and restart rules,
// which reload the active scene by its build index, can be played.
std::string BuildListWithTheTestScene() {
    const std::string file = (FreshTempDir("builds") / "build_list.json").string();
    const json list = json::array({
        {{"name", "Splash Screen"}, {"file", "splash.json"}},
        {{"name", "MainMenu"}, {"file", "main_menu.json"}},
        {{"name", "Gameplay Mode 0"}, {"file", "gameplay_0.json"}},
        {{"name", "Gameplay Mode 1"}, {"file", "gameplay_1.json"}},
        {{"name", "Gameplay Mode 2"}, {"file", "gameplay_2.json"}},
        {{"name", "Gameplay Mode 3"}, {"file", "gameplay_3.json"}},
        {{"name", "Level Play Test"}, {"file", "levelplay_test.json"}},
    });
    std::ofstream(file) << list.dump();
    return file;
}

class LevelPlayDriverTest : public ::testing::Test {
  protected:
    json Ok(const json& command) {
        json answer = driver_.Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    static json Target(const std::string& path, const std::string& type = "") {
        json t = {{"path", path}};
        if (!type.empty()) t["type"] = type;
        return t;
    }
    void Step(double seconds) { Ok({{"cmd", "step"}, {"seconds", seconds}}); }
    json Get(const std::string& path, const std::string& type, const std::string& field) {
        return Ok({{"cmd", "get"}, {"target", Target(path, type)}, {"field", field}})["value"];
    }
    void Set(const std::string& path, const std::string& type, const std::string& field, const json& value) {
        Ok({{"cmd", "set"}, {"target", Target(path, type)}, {"field", field}, {"value", value}});
    }
    bool Visible(const std::string& path) {
        return Ok({{"cmd", "object"}, {"target", Target(path)}})["activeInHierarchy"].get<bool>();
    }
    std::string Text(const std::string& path) {
        return Ok({{"cmd", "widget"}, {"target", Target(path)}})["text"].get<std::string>();
    }
    int Saved(const std::string& key) {
        return Ok({{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
    }
    void Tap(const std::string& path) {
        json answer = Ok({{"cmd", "tap"}, {"target", Target(path)}});
        EXPECT_EQ(answer["hit"], path) << "something lies over the button";
    }
    // Enters the level-play scene with the advertising started, so rewarded videos load.
    void Enter() {
        Ok({{"cmd", "load"}, {"scene", 6}});
        Ok({{"cmd", "step"}, {"frames", 2}});
        Ok({{"cmd", "call"}, {"target", Target("AdsManager", "AdsManager")}, {"op", "InitializeAds"}});
    }
    bool RewardAvailable() { return Ok({{"cmd", "ads"}})["rewardIsAvailable"].get<bool>(); }
    // Drains the whole tank at once: the out-of-water panel opens.
    void EmptyTheTank() {
        Ok({{"cmd", "call"},
            {"target", Target("Canvas", "WaterUsage")},
            {"op", "DecreaseWaterLevel"},
            {"args", {1.0}}});
        Step(0.1);
        ASSERT_TRUE(Visible("Canvas/Out Of Water"));
    }
    void WaitForVideo() {
        for (int i = 0; i < 20 && !RewardAvailable(); ++i) Step(1);
        ASSERT_TRUE(RewardAvailable());
    }

    DriverProcess driver_{{"--build-list", BuildListWithTheTestScene()}};
};

TEST_F(LevelPlayDriverTest, ACleanedLevelPaysDoublesMultipliesAndLeadsToTheNextLevel) {
    Enter();
    EXPECT_EQ(Text("Canvas/Level"), "Level :1");
    EXPECT_TRUE(Visible("Levels/Level 0"));
    EXPECT_TRUE(Visible("Canvas/Tutorial"));
    const int coins = Saved("totalCoins");
    Tap("Canvas/Pressure");
    EXPECT_TRUE(Get("Canvas", "MobileInput", "isPressureOn").get<bool>());
    for (int i = 0; i < 100 && !Get("Play", "GameplayManager", "isComplete").get<bool>(); ++i)
        Ok({{"cmd", "step"}, {"frames", 1}});
    ASSERT_TRUE(Get("Play", "GameplayManager", "isComplete").get<bool>());
    EXPECT_FALSE(Get("Canvas", "MobileInput", "isPressureOn").get<bool>())
        << "the pressure was switched over";
    EXPECT_TRUE(Visible("Levels/Level 0/Clean Ball"));
    EXPECT_FALSE(Visible("Levels/Level 0/Dirty Ball"));
    EXPECT_TRUE(Visible("Canvas/Confetti"));
    // Four seconds of pause, then the weapon-unlock bar fills to 34 % and the panel closes itself.
    Step(3.8);
    EXPECT_FALSE(Visible("Canvas/Weapon Unlock"));
    Step(0.4);
    EXPECT_TRUE(Visible("Canvas/Weapon Unlock"));
    Step(3.6);
    EXPECT_EQ(Text("Canvas/Weapon Unlock/Card/Percent"), "34 %");
    Step(1.6);
    EXPECT_FALSE(Visible("Canvas/Weapon Unlock"));
    // The first level of a mode asks for a rating before it is recorded.
    EXPECT_TRUE(Visible("Canvas/Rate Us"));
    EXPECT_EQ(Ok({{"cmd", "time"}})["timeScale"], 0.0);
    EXPECT_EQ(Saved("currentLevel1"), 0);
    Tap("Canvas/Rate Us/Card/Later");
    Step(0.1);
    EXPECT_TRUE(Visible("Canvas/Complete"));
    EXPECT_EQ(Saved("totalCoins"), coins + 5000);
    EXPECT_EQ(Saved("currentLevel1"), 1);
    EXPECT_EQ(Saved("unlockedLevel1"), 1);
    EXPECT_EQ(Text("Canvas/Complete/Card/Coins/Amount"), "5000");

    WaitForVideo();
    Tap("Canvas/Complete/Card/Double");
    Ok({{"cmd", "adFinish"}});
    Ok({{"cmd", "tap"}, {"target", Target("Canvas/Complete/Card/Double")}});  // hidden now: nothing more
    EXPECT_EQ(Saved("totalCoins"), coins + 10000);
    EXPECT_EQ(Text("Canvas/Complete/Card/Coins/Amount"), "10000");

    // The slider holds time at 1; stopped in the third section it pays 15000 more.
    EXPECT_EQ(Ok({{"cmd", "time"}})["timeScale"], 1.0);
    WaitForVideo();
    Set("Canvas/Complete/Card/Slider", "RewardSlider", "speed", 0);
    Set("Canvas/Complete/Card/Slider/Marker", "RectWidget", "anchoredPosition", json::array({100, 0}));
    Step(0.1);
    EXPECT_EQ(Text("Canvas/Complete/Card/Slider Total"), "20000");
    Tap("Canvas/Complete/Card/Stop");
    Ok({{"cmd", "adFinish"}});
    Tap("Canvas/Complete/Card/Stop");  // stopped once: a second stop pays nothing
    EXPECT_EQ(Saved("totalCoins"), coins + 25000);
    EXPECT_EQ(Text("Canvas/Complete/Card/Coins/Amount"), "20000");
    Step(1.6);
    EXPECT_TRUE(Visible("Canvas/Complete/Card/Slider Paid"));
    EXPECT_FALSE(Visible("Canvas/Complete/Card/Slider"));

    Tap("Canvas/Complete/Card/Next");
    EXPECT_TRUE(Visible("Canvas/Loading"));
    Step(10.5);
    EXPECT_EQ(Ok({{"cmd", "scene"}})["index"], 6);
    Step(0.1);
    EXPECT_TRUE(Visible("Levels/Level 1"));
    EXPECT_FALSE(Visible("Levels/Level 0"));
    EXPECT_EQ(Text("Canvas/Level"), "Level :2");
    EXPECT_TRUE(Visible("Canvas/Tutorial 2"));
    EXPECT_EQ(Saved("totalCoins"), coins + 25000);
}

TEST_F(LevelPlayDriverTest, ACountdownThatRunsOutOpensTheFailurePanelOnce) {
    Enter();
    Set("Play", "GameplaySettings", "timeRemaining", 22.0);
    Step(1.5);
    EXPECT_EQ(Text("Canvas/Timer Box/Timer"), "00:20");
    Step(20);
    EXPECT_TRUE(Visible("Canvas/Fail"));
    EXPECT_EQ(Text("Canvas/Timer Box/Timer"), "00:00");
    EXPECT_EQ(Ok({{"cmd", "widget"}, {"target", Target("Canvas/Timer Box/Timer")}})["color"],
              json::array({1, 0, 0, 1}));
    EXPECT_TRUE(Get("Play", "GameplaySettings", "isFailPanelOpen_bool").get<bool>());
    // The failure is shown once: a player closing it is not shown it again.
    Ok({{"cmd", "call"},
        {"target", Target("Canvas", "GameplayUi")},
        {"op", "ClosePanel"},
        {"args", {"Canvas/Fail"}}});
    Step(2);
    EXPECT_FALSE(Visible("Canvas/Fail"));
    EXPECT_EQ(Ok({{"cmd", "time"}})["timeScale"], 1.0) << "the failure does not stop time";
}

TEST_F(LevelPlayDriverTest, AnEmptyTankOffersARefillForTenSecondsThenTheLevelFails) {
    Enter();
    ASSERT_NO_FATAL_FAILURE(EmptyTheTank());
    Step(9.5);
    EXPECT_FALSE(Visible("Canvas/Fail"));
    Step(0.6);
    EXPECT_TRUE(Visible("Canvas/Fail"));
    EXPECT_FALSE(Visible("Canvas/Out Of Water"));
}

TEST_F(LevelPlayDriverTest, TheRefillVideoFillsTheTank) {
    Enter();
    WaitForVideo();
    ASSERT_NO_FATAL_FAILURE(EmptyTheTank());
    Tap("Canvas/Out Of Water/Card/Refill");
    Ok({{"cmd", "adFinish"}});
    EXPECT_FALSE(Visible("Canvas/Out Of Water"));
    EXPECT_EQ(Get("Canvas", "WaterUsage", "currentWaterLevel"), 1.0);
    EXPECT_EQ(Text("Canvas/Water/Percent"), "100%");
    Step(12);
    EXPECT_FALSE(Visible("Canvas/Fail"));
}

}  // namespace
}  // namespace jw::test
