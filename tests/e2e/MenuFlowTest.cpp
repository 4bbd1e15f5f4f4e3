// The menus through the real binary from a fresh data directory: the splash waits for the privacy
// accept, the loading bar runs into the main menu with the first-run coins, a mode opens the gun shop,
// a gun is bought when the coins allow and refused when they do not, and play loads the mode's
// gameplay scene through the loading panel. A second launch on the same data skips the privacy panel.
#include <gmock/gmock.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using json = nlohmann::json;

class MenuFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { data = FreshTempDir("menus"); }
    void TearDown() override { std::filesystem::remove_all(data); }

    static json Ok(DriverProcess& d, const json& command) {
        json answer = d.Send(command);
        EXPECT_EQ(answer["ok"], true) << command.dump() << " -> " << answer.dump();
        return answer;
    }
    static std::string Scene(DriverProcess& d) { return Ok(d, {{"cmd", "scene"}})["name"]; }
    static bool Shown(DriverProcess& d, const std::string& path) {
        return Ok(d, {{"cmd", "object"}, {"target", {{"path", path}}}})["activeSelf"];
    }
    static std::string Text(DriverProcess& d, const std::string& path) {
        return Ok(d, {{"cmd", "widget"}, {"target", {{"path", path}}}})["text"];
    }
    static void Tap(DriverProcess& d, const std::string& path) {
        EXPECT_EQ(Ok(d, {{"cmd", "tap"}, {"target", {{"path", path}}}})["hit"], path);
        Ok(d, {{"cmd", "step"}, {"frames", 2}});
    }
    static void Step(DriverProcess& d, double seconds) { Ok(d, {{"cmd", "step"}, {"seconds", seconds}}); }
    static int Prefs(DriverProcess& d, const std::string& key) {
        return Ok(d, {{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", "int"}})["value"];
    }

    std::filesystem::path data;
    const std::string shop = "Canvas/Panels/Guns/Card";
};

TEST_F(MenuFlowTest, FromTheSplashThroughTheShopIntoPlay) {
    DriverProcess d({"--data-dir", data.string()});
    Ok(d, {{"cmd", "network"}, {"online", true}});
    Step(d, 0.1);
    EXPECT_EQ(Scene(d), "Splash Screen");
    EXPECT_TRUE(Shown(d, "Canvas/Privacy"));
    EXPECT_FALSE(Shown(d, "Canvas/Loading"));
    // The back button does nothing on the privacy panel, and nothing loads before accept.
    Ok(d, {{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    Step(d, 6);
    EXPECT_EQ(Scene(d), "Splash Screen");
    EXPECT_TRUE(Shown(d, "Canvas/Privacy"));
    Tap(d, "Canvas/Privacy/Card/Read");
    EXPECT_THAT(Ok(d, {{"cmd", "links"}})["opened"], Contains("https://example.com/privacy"));

    Tap(d, "Canvas/Privacy/Card/Accept");
    EXPECT_EQ(Prefs(d, "privacy"), 1);
    EXPECT_TRUE(Shown(d, "Canvas/Loading"));
    Step(d, 1.5);
    EXPECT_THAT(Text(d, "Canvas/Loading/Percent"), ::testing::MatchesRegex("[4-5][0-9]%"));
    Step(d, 1.8);
    ASSERT_EQ(Scene(d), "MainMenu");
    EXPECT_EQ(Text(d, "Canvas/Coins/Amount"), "1000");

    Tap(d, "Canvas/Panels/Home/Play");
    EXPECT_TRUE(Shown(d, "Canvas/Panels/Modes"));
    EXPECT_EQ(Text(d, "Canvas/Panels/Modes/Mode 0/Progress/Text"), "0%");
    EXPECT_TRUE(Shown(d, "Canvas/Panels/Modes/Mode 1/Lock"));
    Tap(d, "Canvas/Panels/Modes/Mode 0");
    EXPECT_TRUE(Shown(d, "Canvas/Panels/Guns"));
    EXPECT_TRUE(Shown(d, "Showcase/Guns/Gun 0"));

    // 1000 coins do not buy gun 1 (10000).
    Tap(d, shop + "/Gun 1");
    EXPECT_EQ(Text(d, shop + "/Buy/Price"), "BUY: 10000");
    Tap(d, shop + "/Buy");
    EXPECT_EQ(Text(d, "Canvas/Coins/Amount"), "1000");
    EXPECT_EQ(Prefs(d, "UnlockedGun_Pref1"), 0);
    EXPECT_TRUE(Shown(d, shop + "/Gun 1/Lock"));

    // With 12000 they do.
    Ok(d, {{"cmd", "prefs"}, {"op", "set"}, {"key", "totalCoins"}, {"type", "int"}, {"value", 12000}});
    Tap(d, shop + "/Buy");
    EXPECT_EQ(Text(d, "Canvas/Coins/Amount"), "2000");
    EXPECT_EQ(Prefs(d, "UnlockedGun_Pref1"), 1);
    EXPECT_EQ(Prefs(d, "CurrentSelectedGun_Pref"), 1);
    EXPECT_FALSE(Shown(d, shop + "/Gun 1/Lock"));
    EXPECT_TRUE(Shown(d, shop + "/Play"));

    Tap(d, shop + "/Play");
    EXPECT_TRUE(Shown(d, "Canvas/Loading"));
    EXPECT_EQ(Ok(d, {{"cmd", "static"}, {"name", "Loading.BuildIndex"}})["value"], 2);
    Step(d, 2.7);
    const json scene = Ok(d, {{"cmd", "scene"}});
    EXPECT_EQ(scene["index"], 2);
    EXPECT_EQ(scene["name"], "Gameplay Mode 0");
    EXPECT_EQ(d.Finish(), 0);

    // The second launch on the same data goes straight to the loading bar.
    DriverProcess again({"--data-dir", data.string()});
    Step(again, 0.1);
    EXPECT_EQ(Scene(again), "Splash Screen");
    EXPECT_FALSE(Shown(again, "Canvas/Privacy"));
    EXPECT_TRUE(Shown(again, "Canvas/Loading"));
    Step(again, 3.3);
    EXPECT_EQ(Scene(again), "MainMenu");
    EXPECT_EQ(Text(again, "Canvas/Coins/Amount"), "2000");
}

TEST_F(MenuFlowTest, OfflineTheShopShowsTheInternetMessageAndEscapeGoesBack) {
    DriverProcess d({"--data-dir", data.string()});
    Ok(d, {{"cmd", "prefs"}, {"op", "set"}, {"key", "privacy"}, {"type", "int"}, {"value", 1}});
    Ok(d, {{"cmd", "load"}, {"scene", "MainMenu"}});
    Ok(d, {{"cmd", "network"}, {"online", false}});
    Step(d, 0.1);
    Tap(d, "Canvas/Panels/Home/Play");
    Tap(d, "Canvas/Panels/Modes/Mode 0");
    EXPECT_TRUE(Shown(d, "Canvas/No Internet"));
    EXPECT_TRUE(Shown(d, "Canvas/Panels/Modes"));
    Tap(d, "Canvas/No Internet/Card/OK");
    EXPECT_FALSE(Shown(d, "Canvas/No Internet"));
    Ok(d, {{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    Step(d, 0.1);
    EXPECT_TRUE(Shown(d, "Canvas/Panels/Home"));
    EXPECT_FALSE(Shown(d, "Canvas/Panels/Modes"));
}

}  // namespace
}  // namespace jw::test
