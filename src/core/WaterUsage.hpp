// WaterUsage: the gameplay scene's water tank. It holds the water left as a share of a full tank,
// shows it as a fill bar and a percentage label, is drained by the washer gun for every frame of
// spraying, and opens the HUD's refill offer when it runs dry.
#pragma once

#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class WaterUsage : public Component, public SingleInstance<WaterUsage> {
  public:
    static constexpr const char* kTypeName = "WaterUsage";
    // At or below this the tank counts as empty: no rays, and the refill offer opens.
    static constexpr float kEmpty = 0.01f;

    static void Describe(TypeBuilder<WaterUsage>& t);
    void OnCreate() override;

    // Removes `amount` (a share of a full tank) and refreshes the bar and the label.
    void DecreaseWaterLevel(float amount);
    float GetWaterPercentageLeft() const;

    Ref<Image> waterLevelImage;
    float currentWaterLevel = 1.0f;
    Ref<Text> waterPercentage_text;

  private:
    void RefreshDisplay();

    MissingReferences missing_{this};
};

}  // namespace jw
