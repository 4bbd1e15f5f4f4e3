// RewardSlider: the multiplier bar of the level-complete screen. A marker slides back and forth over
// sections labelled "2X" to "5X"; the stop button requests a rewarded video and pays the section under
// the marker's centre (5000 to 20000 coins on top of the level's 5000). While it is enabled it holds
// the time scale at 1, so it keeps moving behind a frozen completion screen.
#pragma once

#include <vector>

#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class RewardSlider : public Component {
  public:
    static constexpr const char* kTypeName = "RewardSlider";
    static constexpr int kNormalFontSize = 35;
    static constexpr int kHighlightFontSize = 50;
    static constexpr float kGuideLineDelay = 1.5f;

    static void Describe(TypeBuilder<RewardSlider>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    // The section (1 to divisions, left to right) under a marker centre childX, measured from the bar's
    // centre. A centre exactly on a boundary belongs to the section on its left.
    int GetCurrentDivision(float childX, float parentWidth, float divisionWidth);
    void ShowTextForDivision(int divisionIndex);
    void HideAllTexts();
    void SetDivisionTexts();
    // The stop button: pays the section under the marker once, when a video can be shown.
    void StopSlidingAndLogDivision();

    Ref<RectWidget> parentImage;
    Ref<RectWidget> childImage;
    int32_t divisions = 4;
    float speed = 200;
    std::vector<Ref<RichText>> divisionTexts;
    Ref<RichText> dynamicDivisionText;
    Ref<Button> stopButton;
    float direction = 1;
    bool isSliding = true;
    Ref<Text> multipliedRewardText;
    Ref<SceneObject> DoubleRewardSucessGuideLine;
    Ref<SceneObject> DoubleRewardFailGuideLine;

  private:
    Routine DelayedPanel();
    void Slide();
    // The bar's width in its own units, or 0 (reported) when the bar is missing.
    float BarWidth();
    float MarkerWidth();
    void Grant(int division);

    MissingReferences missing_{this};
};

}  // namespace jw
