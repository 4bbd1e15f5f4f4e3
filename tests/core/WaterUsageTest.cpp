// The water tank: clamping, the bar and the label, the refill offer when it runs dry, and the single
// instance.
#include <gtest/gtest.h>

#include "CleaningFixture.hpp"
#include "core/WaterUsage.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

// The trailing comma lets TankScene splice this in ahead of the Bar object. AdPanel starts
// inactive, so finding it active later shows that the refill was offered.
constexpr const char* kHud = R"(
  {"name": "Hud", "components": [{"type": "GameplayUi", "pnlShowAd": "AdPanel"}],
   "children": [{"name": "AdPanel", "active": false}]},)";

// Without the HUD the array simply begins at Bar, and the tank then has no GameplayUi to turn to.
// Bar and Label hold values no full tank would show, 0.5 and a sentence, so a display that was
// touched too early is noticed.
std::string TankScene(bool withHud) {
    return std::string(R"({"objects": [)") + (withHud ? kHud : "") + R"(
  {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.5}]},
  {"name": "Label", "components": [{"type": "Text", "text": "as the scene set it"}]},
  {"name": "Tank", "components": [{"type": "WaterUsage", "waterLevelImage": "../Bar", "waterPercentage_text": "../Label"}]}
]})";
}

class WaterUsageTest : public CleaningFixture {
  protected:
    // Each call builds the scene afresh, which puts AdPanel back to inactive for the next case,
    // and runs one frame before handing out the tank.
    WaterUsage& Load(bool withHud = true) {
        LoadText(TankScene(withHud));
        Step();
        return *Get<WaterUsage>("Tank");
    }
    float Bar() { return Get<Image>("Bar")->fillAmount; }
    std::string Label() { return Get<Text>("Label")->text; }
};

TEST_F(WaterUsageTest, DecreasesClampToTheTankAndShowTheWholePercentage) {
    struct Case {
        float start, amount, level;
        const char* label;
        bool refillOffered;
    };
    // A negative amount adds water: 0.5 - (-1) is 1.5, clamped to 1. Halves go to the even number:
    // 0.125 is 12.5 and reads 12%, 0.375 is 37.5 and reads 38%; both are exact in binary, so the
    // ties are real. The offer already comes at 0.01, before the tank is quite empty, but not at
    // 0.125.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, "100%", false},    {0.5f, -1.0f, 1.0f, "100%", false},
        {0.125f, 0.0f, 0.125f, "12%", false}, {0.375f, 0.0f, 0.375f, "38%", false},
        {0.5f, 0.25f, 0.25f, "25%", false},   {0.02f, 0.01f, 0.01f, "1%", true},
        {0.01f, 0.0f, 0.01f, "1%", true},     {0.005f, 0.01f, 0.0f, "0%", true},
        {0.3f, 5.0f, 0.0f, "0%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " - " << c.amount);
        WaterUsage& tank = Load();
        tank.currentWaterLevel = c.start;
        tank.DecreaseWaterLevel(c.amount);
        EXPECT_FLOAT_EQ(tank.currentWaterLevel, c.level);
        EXPECT_FLOAT_EQ(Bar(), c.level);
        EXPECT_EQ(Label(), c.label);
        EXPECT_FLOAT_EQ(tank.GetWaterPercentageLeft(), c.level * 100);
        EXPECT_EQ(Find("Hud/AdPanel")->ActiveSelf(), c.refillOffered);
    }
}

TEST_F(WaterUsageTest, TheDisplayChangesOnlyWithADecreaseSoARefillShowsAtTheNextOne) {
    WaterUsage& tank = Load();
    EXPECT_EQ(tank.currentWaterLevel, 1.0f);
    EXPECT_EQ(Label(), "as the scene set it");
    EXPECT_EQ(Bar(), 0.5f);
    tank.DecreaseWaterLevel(0.7f);
    EXPECT_EQ(Label(), "30%");
    tank.currentWaterLevel = 1;  // the HUD's refill
    Step(10);
    EXPECT_EQ(Label(), "30%");
    // Taking nothing leaves the level at 1 but still redraws the label.
    tank.DecreaseWaterLevel(0.0f);
    EXPECT_EQ(Label(), "100%");
}

TEST_F(WaterUsageTest, WithoutAHudAnEmptyTankSaysSoOnceAndGoesOn) {
    WaterUsage& tank = Load(false);
    // The second call empties the tank, so four of the five calls end at zero, yet only one error
    // may be logged.
    for (int i = 0; i < 5; ++i) tank.DecreaseWaterLevel(0.5f);
    EXPECT_EQ(tank.currentWaterLevel, 0.0f);
    EXPECT_EQ(Label(), "0%");
    EXPECT_EQ(LogCount(LogLevel::Error, "WaterUsage.GameplayUi.Instance: there is no GameplayUi"), 1);
}

TEST_F(WaterUsageTest, TheTankCreatedLastIsTheInstanceUntilItIsDestroyed) {
    WaterUsage& first = Load();
    EXPECT_EQ(WaterUsage::Instance(), &first);
    SceneObject* spare = CurrentScene().CreateObject("Spare tank");
    auto* second = spare->AddComponent<WaterUsage>();
    EXPECT_EQ(WaterUsage::Instance(), second);
    // The check follows a frame. The instance is then null: it does not fall back to the first
    // tank, though that one is still in the scene.
    spare->Destroy();
    Step();
    EXPECT_EQ(WaterUsage::Instance(), nullptr);
}

}  // namespace
}  // namespace jw::test
