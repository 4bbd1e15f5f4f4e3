// The real game through the driver: the ad test screen with every dialog answered, the banner and the
// rectangle on screen, a rewarded video watched to its end and one closed early, and the facade with its
// loaded formats after a scene load.
#include <gtest/gtest.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using nlohmann::json;

int CountLines(DriverProcess& game, const std::string& text) {
    const json log = game.Send({{"cmd", "log"}, {"since", 0}});
    int n = 0;
    for (const json& line : log["lines"]) n += line["text"] == text;
    return n;
}

json Tap(DriverProcess& game, const std::string& path) {
    return game.Send({{"cmd", "tap"}, {"target", {{"path", path}}}});
}

TEST(ServicesDriverTest, AdTestScreenPlaysEveryFormatAndTheFacadeSurvivesASceneLoad) {
    DriverProcess game({"--scene", "ad_test"});
    game.Send({{"cmd", "step"}, {"seconds", 0.5}});
    // First run: the permission, the rating and the consent dialogs, topmost first.
    EXPECT_EQ(game.Send({{"cmd", "permissionAnswer"}, {"allow", true}})["permission"], "granted");
    EXPECT_EQ(game.Send({{"cmd", "reviewAnswer"}, {"stars", 5}})["lastRating"], 5);
    const json consent = game.Send({{"cmd", "consentAnswer"}, {"answer", "consent"}});
    ASSERT_TRUE(consent["ok"]) << consent.dump();
    EXPECT_EQ(consent["status"], "Obtained");
    EXPECT_EQ(game.Send({{"cmd", "notifications"}})["scheduled"].size(), 1u);

    game.Send({{"cmd", "step"}, {"seconds", 6}});  // every start-up load has answered; buttons unlocked
    EXPECT_EQ(Tap(game, "Canvas/Buttons/Banner")["hit"], "Canvas/Buttons/Banner");
    Tap(game, "Canvas/Buttons/Rectangle");
    game.Send({{"cmd", "step"}, {"frames", 1}});
    json ads = game.Send({{"cmd", "ads"}});
    EXPECT_TRUE(ads["formats"]["banner"]["onScreen"]) << ads.dump();
    EXPECT_TRUE(ads["formats"]["rectangle"]["onScreen"]);
    EXPECT_TRUE(ads["rewardIsAvailable"]);

    // Watched to its end: the reward event once.
    Tap(game, "Canvas/Buttons/Rewarded");
    game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(game.Send({{"cmd", "ads"}})["showing"], "rewarded");
    EXPECT_TRUE(Tap(game, "Canvas/Buttons/Banner")["hit"].is_null()) << "the video takes every tap";
    ASSERT_TRUE(game.Send({{"cmd", "adFinish"}})["ok"]);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(CountLines(game, "GiveRewards"), 1);
    EXPECT_EQ(game.Send({{"cmd", "ads"}})["rewardType"], -1);

    // Closed early: no reward event, the code stays.
    game.Send({{"cmd", "step"}, {"seconds", 11}});
    Tap(game, "Canvas/Buttons/Rewarded");
    game.Send({{"cmd", "step"}, {"frames", 2}});
    ASSERT_TRUE(game.Send({{"cmd", "adClose"}})["ok"]);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(CountLines(game, "GiveRewards"), 1);
    EXPECT_EQ(CountLines(game, "Rewarded ad full screen content closed."), 2);
    EXPECT_EQ(game.Send({{"cmd", "ads"}})["rewardType"], 0);

    // Another scene: the same facade with what it had loaded, the banner still up.
    game.Send({{"cmd", "step"}, {"seconds", 11}});
    ASSERT_TRUE(game.Send({{"cmd", "load"}, {"scene", "sandbox"}})["ok"]);
    game.Send({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(game.Send({{"cmd", "find"}, {"type", "AdsManager"}})["objects"].size(), 1u);
    ads = game.Send({{"cmd", "ads"}});
    for (const char* format : {"banner", "rectangle", "interstitial", "rewarded", "appOpen"})
        EXPECT_TRUE(ads["formats"][format]["held"]) << format << " " << ads.dump();
    EXPECT_TRUE(ads["formats"]["banner"]["onScreen"]);
    EXPECT_TRUE(ads["rewardIsAvailable"]);
    EXPECT_EQ(game.Finish(), 0);
}

TEST(ServicesDriverTest, BadCommandsAreRefusedWithTheFieldNamed) {
    DriverProcess game({"--scene", "ad_test"});
    struct Case {
        json command;
        const char* error;
    };
    const Case cases[] = {
        {{{"cmd", "adFinish"}}, "no full-screen advertisement is showing"},
        {{{"cmd", "adFailNext"}, {"format", "poster"}}, "\"format\" must be one of"},
        {{{"cmd", "reviewAnswer"}, {"stars", 7}}, "\"stars\" must be a whole number from 1 to 5"},
        {{{"cmd", "consentAnswer"}, {"answer", "maybe"}}, "\"answer\" must be"},
        {{{"cmd", "wallClock"}, {"advanceSeconds", "soon"}}, "advanceSeconds"},
    };
    for (const Case& c : cases) {
        const json answer = game.Send(c.command);
        EXPECT_FALSE(answer["ok"]) << c.command.dump();
        EXPECT_NE(answer.value("error", "").find(c.error), std::string::npos) << answer.dump();
    }
    EXPECT_EQ(game.Finish(), 0);
}

}  // namespace
}  // namespace jw::test
