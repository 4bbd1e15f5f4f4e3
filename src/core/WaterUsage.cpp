/*
 * Keeps the water level within 0 to 1 and passes each change on to the bar and the label. A drain
 * subtracts first, then clamps and redraws, and only then tests for empty, so the test sees a
 * valid level.
 */
#include "core/WaterUsage.hpp"

#include <algorithm>
#include <cmath>

#include "core/WholePercent.hpp"
#include "progress/GameplayUi.hpp"

namespace jw {

namespace {}  // namespace

void WaterUsage::Describe(TypeBuilder<WaterUsage>& t) {
    t.Field("waterLevelImage", &WaterUsage::waterLevelImage).Required();
    t.Field("currentWaterLevel", &WaterUsage::currentWaterLevel);
    t.Field("waterPercentage_text", &WaterUsage::waterPercentage_text).Required();
    t.Operation("DecreaseWaterLevel", &WaterUsage::DecreaseWaterLevel);
    t.Operation("GetWaterPercentageLeft", &WaterUsage::GetWaterPercentageLeft);
}

void WaterUsage::OnCreate() {
    // Makes this tank the one that the washer gun finds through WaterUsage::Instance().
    Instance(this);
}

void WaterUsage::DecreaseWaterLevel(float amount) {
    currentWaterLevel -= amount;
    RefreshDisplay();
    if (currentWaterLevel > kEmpty) return;
    // Asked on every call while the tank is empty; opening an open panel changes nothing.
    if (GameplayUi* hud = GameplayUi::Instance()) {
        missing_.Resolved("GameplayUi.Instance");
        hud->ShowAdWaitTimer();
    } else {
        missing_.Missing("GameplayUi.Instance", "there is no GameplayUi in the scene to offer a refill");
    }
}

void WaterUsage::RefreshDisplay() {
    // NaN is handled first because clamp would pass it through. An overdraw such as 0.005 - 0.02
    // ends at 0, not below.
    currentWaterLevel = std::isnan(currentWaterLevel) ? 0.0f : std::clamp(currentWaterLevel, 0.0f, 1.0f);
    if (Image* bar = missing_.Need(waterLevelImage, "waterLevelImage")) bar->fillAmount = currentWaterLevel;
    if (Text* label = missing_.Need(waterPercentage_text, "waterPercentage_text"))
        label->text = WholePercent(currentWaterLevel * 100.0f);
}

float WaterUsage::GetWaterPercentageLeft() const {
    return currentWaterLevel * 100.0f;
}

}  // namespace jw
