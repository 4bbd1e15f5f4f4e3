// The turn-your-device cover: up while the screen is taller than wide, from the first frame or when
// the device is turned, and down again when it is turned back. Covering a running level opens its
// pause panel (the countdown must not run out behind the cover); a game standing still, or a scene
// with no pause panel, is only covered.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "PlayerFixture.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GameplayUi", "pnlShowAd": "Empty"%PAUSE%}],
   "children": [{"name": "Pause", "active": false}, {"name": "Empty", "active": false}]},
  {"name": "Turn Device", "components": [{"type": "Canvas", "sortOrder": 100},
                                         {"type": "TurnDeviceScreen", "screen": "Screen"}],
   "children": [{"name": "Screen", "active": false}]}]})";

struct TurnCase {
    const char* name;
    bool pausePanel;   // a level's HUD, or the sandbox's
    float timeScale;   // when the device is turned upright
    bool paused;       // the pause panel opened
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class TurnDeviceScreenTest : public PlayerFixture, public ::testing::WithParamInterface<TurnCase> {
  protected:
    void TearDown() override {
        PlayerFixture::TearDown();
        Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Clock::Main().TimeScale(1);
    }
    void Load(bool pausePanel) {
        std::string text = kScene;
        text.replace(text.find("%PAUSE%"), 7, pausePanel ? R"(, "pnlPause": "Pause")" : "");
        LoadText(text);
    }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST_P(TurnDeviceScreenTest, TurningUprightCoversTheGameAndPausesOnlyARunningLevel) {
    const TurnCase& c = GetParam();
    Load(c.pausePanel);
    Step(2);
    EXPECT_FALSE(Shown("Turn Device/Screen")) << "held sideways";
    Clock::Main().TimeScale(c.timeScale);
    Screen::Set(1080, 2340);
    Step();
    EXPECT_TRUE(Shown("Turn Device/Screen"));
    EXPECT_EQ(Shown("Canvas/Pause"), c.paused);
    EXPECT_EQ(Clock::Main().TimeScale(), c.paused ? 0.0f : c.timeScale);
    Screen::Set(2340, 1080);
    Step();
    EXPECT_FALSE(Shown("Turn Device/Screen")) << "turned back";
    EXPECT_EQ(Shown("Canvas/Pause"), c.paused) << "the player resumes from the pause panel";
}

INSTANTIATE_TEST_SUITE_P(Scenes, TurnDeviceScreenTest,
                         ::testing::Values(TurnCase{"RunningLevel", true, 1, true},
                                           TurnCase{"FrozenBehindAPanel", true, 0, false},
                                           TurnCase{"SandboxWithoutAPausePanel", false, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnDeviceScreenTest, AGameStartedUprightIsCoveredFromItsFirstFrame) {
    Screen::Set(1080, 2340);
    Load(true);
    Step();
    EXPECT_TRUE(Shown("Turn Device/Screen"));
    EXPECT_TRUE(Shown("Canvas/Pause"));
}

}  // namespace
}  // namespace jw::test
