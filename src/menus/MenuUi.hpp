// MenuUi: the main menu's mode buttons with their progress bars and locks, the coin balance, the
// outbound links and the quit button.
//
// NOTE: each mode button's children are used by position: the first is the progress group (its own
// first child the bar, its second the percentage text), the second is the lock mark.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class GunSelection;

class MenuUi : public Component {
  public:
    static constexpr const char* kTypeName = "MenuUi";
    static void Describe(TypeBuilder<MenuUi>& t);

    void OnFirstRun() override;

    void SelectMode(int modeIndex);
    void BtnMoreGames();
    void ReadPrivacy();
    void BtnRateUsLink();
    void BtnLowRate();
    void QuitGame();

    // The share of a mode's levels shown on its button, and the text it shows: the single-precision
    // product with 100, rounded halves to even, not capped ("110%" past the last level).
    static float ModeProgress(int32_t unlockedLevels, int32_t levelsInMode);
    static std::string ProgressText(float progress);

    Ref<Text> textCoins;
    std::vector<Ref<Button>> buttonModes;
    std::vector<Ref<SceneObject>> selectedModesImage;
    int32_t currentMode = 0;
    Ref<GameManager> mgr;
    Ref<GunSelection> gunSelection;
    Ref<SceneObject> sliderimg;

  private:
    void ShowModeProgress(size_t mode, float progress);
    void ShowModeLocks(int32_t unlockedMode);
    void MarkMode(int mode);

    MissingReferences missing_{this};
};

}  // namespace jw
