// The playable sandbox through the real binary and the automation driver: aiming at a dirty object
// and spraying it moves the cleaned-share label and drains the tank; walking with the on-screen stick
// (dragged as a player's finger would) into a wall stops at the wall.
#include <gmock/gmock.h>

#include <string>

#include "support/DriverProcess.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// "57%" -> 57
double Percent(const json& widget) {
    const std::string text = widget.at("text").get<std::string>();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '%') << text;
    return std::stod(text.substr(0, text.size() - 1));
}

json Widget(DriverProcess& d, const std::string& path) {
    json w = d.Send({{"cmd", "widget"}, {"target", path}});
    EXPECT_EQ(w["ok"], true) << w.dump();
    return w;
}

class SandboxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const json load = d.Send({{"cmd", "load"}, {"scene", "sandbox"}});
        ASSERT_EQ(load["ok"], true) << load.dump();
        // The start routine holds walking for a tenth of a second; let the body settle too.
        ASSERT_EQ(d.Send({{"cmd", "step"}, {"frames", 30}})["ok"], true);
    }
    json BodyAt() { return d.Send({{"cmd", "object"}, {"target", "Player/Body"}})["position"]; }

    DriverProcess d;
};

TEST_F(SandboxTest, SprayingADirtyObjectRaisesTheCleanedShareAndDrainsTheTank) {
    EXPECT_EQ(Percent(Widget(d, "Canvas/Progress/Percent")), 0);
    EXPECT_EQ(Percent(Widget(d, "Canvas/Water/Percent")), 100);

    const json aim = d.Send({{"cmd", "aim"}, {"target", "Level 1/Dirty Ball"}});
    ASSERT_EQ(aim["ok"], true) << aim.dump();
    EXPECT_EQ(aim["player"], "Player/Body");
    EXPECT_LT(aim["yaw"].get<double>(), -20);  // the ball is ahead and to the left
    const json tap = d.Send({{"cmd", "tap"}, {"target", "Canvas/Pressure"}});
    EXPECT_EQ(tap["hit"], "Canvas/Pressure") << tap.dump();
    d.Send({{"cmd", "step"}, {"seconds", 2.0}});

    EXPECT_GT(Percent(Widget(d, "Canvas/Progress/Percent")), 0);
    EXPECT_GT(
        d.Send({{"cmd", "static"}, {"name", "WasherGun.newPercentageHasBeenCleaned"}})["value"].get<double>(),
        0);
    EXPECT_LT(Percent(Widget(d, "Canvas/Water/Percent")), 100);
    EXPECT_LT(Widget(d, "Canvas/Water/Fill")["fill"].get<double>(), 1.0);
    EXPECT_GT(Widget(d, "Canvas/Progress/Fill")["fill"].get<double>(), 0.0);
    const std::string jet = "Player/Body/Eye/Weapon Sway/Gun 0/Nozzle/Water Jet";
    EXPECT_EQ(d.Send({{"cmd", "object"}, {"target", jet}})["activeInHierarchy"], true);
    EXPECT_EQ(d.Send({{"cmd", "get"},
                      {"target", {{"path", "Player/Body/Eye/Weapon Sway"}, {"type", "SwayNBobScript"}}},
                      {"field", "isShaking"}})["value"],
              true);

    // The second press turns it all off; the tank stops draining.
    d.Send({{"cmd", "tap"}, {"target", "Canvas/Pressure"}});
    d.Send({{"cmd", "step"}, {"frames", 2}});
    const double water = Percent(Widget(d, "Canvas/Water/Percent"));
    d.Send({{"cmd", "step"}, {"seconds", 2.0}});
    EXPECT_EQ(Percent(Widget(d, "Canvas/Water/Percent")), water);
    EXPECT_EQ(d.Send({{"cmd", "object"}, {"target", jet}})["activeInHierarchy"], false);
}

TEST_F(SandboxTest, WalkingWithTheStickIntoAWallStopsOutsideIt) {
    // Face the west wall (its inner face is the plane x = -9.85), then push the stick straight up.
    ASSERT_EQ(d.Send({{"cmd", "aim"}, {"at", {-10, 1.6, -6}}})["ok"], true);
    const json rect = Widget(d, "Canvas/Joystick")["rect"];
    const double cx = rect[0].get<double>() + rect[2].get<double>() / 2;
    const double cy = rect[1].get<double>() + rect[3].get<double>() / 2;
    const double startX = BodyAt()[0].get<double>();
    d.Send({{"cmd", "pointer"}, {"x", cx}, {"y", cy}, {"state", "down"}});
    d.Send({{"cmd", "step"}, {"frames", 1}});
    d.Send({{"cmd", "pointer"}, {"x", cx}, {"y", cy + rect[3].get<double>()}, {"state", "drag"}});
    d.Send({{"cmd", "step"}, {"frames", 30}});
    const double afterHalfASecond = BodyAt()[0].get<double>();
    EXPECT_LT(afterHalfASecond, startX - 1.5);  // about 4 m/s
    d.Send({{"cmd", "step"}, {"seconds", 4.0}});
    const json at = BodyAt();
    EXPECT_GT(at[0].get<double>(), -9.85 + 0.35 - 0.01) << at.dump();  // the capsule's radius from the wall
    EXPECT_LT(at[0].get<double>(), -9.0) << at.dump();                 // and it did get there
    EXPECT_NEAR(at[1].get<double>(), 0, 0.05) << at.dump();
    // Looking round did not happen: a finger on the stick does not turn the view.
    const json yaw = d.Send({{"cmd", "get"},
                             {"target", {{"path", "Player/Body"}, {"type", "FirstPersonController"}}},
                             {"field", "rotationX"}});
    EXPECT_NEAR(yaw["value"].get<double>(), -90, 0.5);
    d.Send({{"cmd", "pointer"}, {"x", cx}, {"y", cy + rect[3].get<double>()}, {"state", "up"}});
    d.Send({{"cmd", "step"}, {"frames", 30}});
    EXPECT_NEAR(BodyAt()[0].get<double>(), at[0].get<double>(), 1e-3);
}

TEST_F(SandboxTest, ADragOverEmptyScreenTurnsTheView) {
    d.Send({{"cmd", "pointer"}, {"x", 960}, {"y", 700}, {"state", "down"}});
    d.Send({{"cmd", "step"}, {"frames", 1}});
    d.Send({{"cmd", "pointer"}, {"x", 1160}, {"y", 700}, {"state", "drag"}});
    d.Send({{"cmd", "step"}, {"frames", 1}});
    d.Send({{"cmd", "pointer"}, {"x", 1160}, {"y", 700}, {"state", "up"}});
    d.Send({{"cmd", "step"}, {"frames", 60}});
    const json fpc = {{"path", "Player/Body"}, {"type", "FirstPersonController"}};
    EXPECT_NEAR(d.Send({{"cmd", "get"}, {"target", fpc}, {"field", "rotationX"}})["value"].get<double>(), 10,
                1e-3);
    EXPECT_NEAR(
        d.Send({{"cmd", "get"}, {"target", fpc}, {"field", "currentRotationX"}})["value"].get<double>(), 10,
        0.05);
}

TEST_F(SandboxTest, AimRefusesWhatItCannotLookAt) {
    const std::vector<std::pair<json, std::string>> bad = {
        {{{"cmd", "aim"}}, "exactly one of \"at\" and \"target\""},
        {{{"cmd", "aim"}, {"at", {1, 2}}}, "three numbers"},
        {{{"cmd", "aim"}, {"at", {1, "up", 3}}}, "three numbers"},
        {{{"cmd", "aim"}, {"at", {1, 2, 3}}, {"target", "Level 1"}}, "exactly one"},
        {{{"cmd", "aim"}, {"target", "Level 1/Nothing"}}, "no object at 'Level 1/Nothing'"},
    };
    for (const auto& [command, message] : bad) {
        SCOPED_TRACE(command.dump());
        const json answer = d.Send(command);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_THAT(answer["error"].get<std::string>(), HasSubstr(message));
    }
    ASSERT_EQ(d.Send({{"cmd", "load"}, {"scene", 0}})["ok"], true);  // the splash screen: no player
    EXPECT_THAT(d.Send({{"cmd", "aim"}, {"at", {0, 0, 0}}})["error"].get<std::string>(),
                HasSubstr("FirstPersonController"));
}

}  // namespace
}  // namespace jw::test
