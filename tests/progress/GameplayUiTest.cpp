// The gameplay HUD's share of the cleaning: it resets both cleaned-share values when it starts, fills
// its bar from the completion value, and opens the ad-wait panel on request.
#include <gmock/gmock.h>

#include "ProgressFixture.hpp"
#include "core/WasherGun.hpp"
#include "platform/ui/Image.hpp"
#include "progress/GameplayUi.hpp"

namespace jw::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "GameplayUi", "pnlShowAd": "Hud/AdPanel", "dirtCleaned_Fill": "Hud/Bar"}],
   "children": [{"name": "AdPanel", "active": false}, {"name": "Bar", "components": [{"type": "Image"}]}]}]})";

class GameplayUiTest : public ProgressFixture {};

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
    scene.replace(scene.find("\"Hud/AdPanel\""), 13, "null");
    EXPECT_THAT(LoadError(scene), ::testing::HasSubstr("Hud: GameplayUi.pnlShowAd must be set by the scene"));
}

}  // namespace
}  // namespace jw::test
