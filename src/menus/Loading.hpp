// Loading: the loading panel every scene changes scenes through. Showing the panel sets the time scale
// to 1 and runs a bar for loadingTime seconds of scaled time; only when the bar is full is the static
// BuildIndex read and that scene loaded, so a caller may set the index just after showing the panel.
// An index outside the build list is a configuration error: it is logged with the index and the main
// menu loads instead, so the player is never left on a full bar.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Registry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class Loading : public Component {
  public:
    static constexpr const char* kTypeName = "Loading";
    static constexpr int kMainMenuIndex = 1;

    static void Describe(TypeBuilder<Loading>& t);

    // The build index of the scene to load when a bar completes; shared by every scene, 0 until set.
    static int32_t BuildIndex();
    static void BuildIndex(int32_t index);

    // Set-up each time the panel is shown; clean-up each time it is hidden or its scene ends.
    void OnEnable() override;
    void OnDisable() override;

    Routine LoadSceneWithIndicator();
    Routine LoadSceneAsync(int index);

    // What the percentage text shows for a bar fill of 0..1: whole percent, no space ("37%").
    static std::string PercentText(float fill);

    float loadingTime = 10;
    float delayTime = 0.01f;
    Ref<Image> imageLoading;
    bool isLoadScene = true;
    Ref<Text> loadingPercentageText;

  private:
    void ShowFill(float fill);
    int CheckedIndex(int index) const;
};

}  // namespace jw
