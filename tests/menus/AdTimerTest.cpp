// The ad-wait countdown: it keeps its remaining time between showings and opens the failure panel when
// it runs out.
#include "MenusFixture.hpp"
#include "menus/AdTimer.hpp"
#include "platform/ui/Image.hpp"
#include "progress/GameplayUi.hpp"

namespace jw::test {
namespace {

// Opens and closes the ad-wait panel inside a small HUD, whose GameplayUi knows both that panel
// and the failure panel. The full wait is ten seconds, and the bar shows the time left as a share
// of what was left when the panel was last opened. Running out closes the wait panel, opens the
// failure panel and logs one line.
constexpr const char* kAdWaitScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "GameplayUi", "pnlShowAd": "AdPanel", "pnlFail": "Fail"}],
   "children": [{"name": "AdPanel", "active": false, "components": [{"type": "AdTimer", "imgFill": "Bar"}],
                 "children": [{"name": "Bar", "components": [{"type": "Image"}]}]},
                {"name": "Fail", "active": false}]}]})";

class AdTimerTest : public MenusFixture {
  protected:
    SceneObject* Panel() { return Find("Hud/AdPanel"); }
    AdTimer* Timer() { return Get<AdTimer>("Hud/AdPanel"); }
    float Fill() { return Get<Image>("Hud/AdPanel/Bar")->fillAmount; }
};

TEST_F(AdTimerTest, ClosedWithTimeLeftItResumesFromAFullBar) {
    LoadText(kAdWaitScene);
    Panel()->SetActive(true);
    StepSeconds(6);
    Panel()->SetActive(false);
    EXPECT_NEAR(Timer()->timeRemaining, 4, 0.05);
    Panel()->SetActive(true);
    EXPECT_NEAR(Timer()->startTime, 4, 0.05);
    Step();
    EXPECT_GT(Fill(), 0.99f);
    StepSeconds(2);
    // This showing began with 4 s, so after 2 s half the bar is left. Another 2.1 s then passes
    // the end.
    EXPECT_NEAR(Fill(), 0.5f, 0.02f);
    StepSeconds(2.1);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_TRUE(Find("Hud/Fail")->ActiveSelf());
    EXPECT_EQ(LogCount(LogLevel::Error, "Condition Runs"), 1);
}

TEST_F(AdTimerTest, ShownAgainAfterRunningOutItFailsAtItsFirstStep) {
    LoadText(kAdWaitScene);
    Panel()->SetActive(true);
    StepSeconds(10.2);
    ASSERT_FALSE(Panel()->ActiveSelf());
    // Closed by hand, so the check below can only pass if the timer opens it again.
    Find("Hud/Fail")->SetActive(false);
    Panel()->SetActive(true);
    Step();
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_TRUE(Find("Hud/Fail")->ActiveSelf());
    EXPECT_EQ(LogCount(LogLevel::Error, "Condition Runs"), 2);
}

}  // namespace
}  // namespace jw::test
