// UnlockCharactersOnVideo: the weapon-unlock panel shown after a completed level. Each level adds a
// third (0.34) to a saved bar picturing the next washer gun; when the bar is full the player may watch
// a rewarded video to unlock that gun, in catalogue order, and make it the current gun. A bar that is
// not full closes the panel by itself and the level's completion goes on.
#pragma once

#include <string>
#include <vector>

#include "platform/render/Texture.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class GameplayManager;

class UnlockCharactersOnVideo : public Component {
  public:
    static constexpr const char* kTypeName = "UnlockCharactersOnVideo";
    static constexpr float fillAmountPerLevel = 0.34f;

    static void Describe(TypeBuilder<UnlockCharactersOnVideo>& t);

    // Once per completed level: the saved bar and count, the next gun's pictures, the bar's growth.
    void OnFirstRun() override;

    // The watch-video button: unlocks the next gun at once when a video can be shown.
    void OnWatchAdToUnlock();
    // Counts a gun as unlocked when it was unlocked exactly once by video. No code calls it; a scene may.
    void OnLevelComplete();
    void LoadCharacterData();
    void UpdateCharacterDisplay();
    void ShowCharacterAndUnlockButton();

    // The bar's text for a fill of 0..1: the whole percentage, a space, "%" ("34 %").
    static std::string PercentageText(float fill);

    Ref<Image> bgImageBlack;
    Ref<Image> charImage;
    std::vector<TexturePtr> bgSprites;
    std::vector<TexturePtr> charSprites;
    Ref<Image> glowImage;
    Ref<Button> watchAdToUnlockBtn;
    int32_t currentCharacterIndex = 0;
    Ref<SceneObject> rewardFailPanel;
    Ref<SceneObject> rewardSuccessPanel;
    Ref<SceneObject> weaponUnlockWithRewardPanel;
    Ref<Text> percentageText;
    Ref<Image> tutorialImage;
    float fillSpeed = 0.1f;
    Ref<GameplayManager> gameplayManager;
    float panelHideRoutineWait = 0;
    Ref<SceneObject> noThanksButtonObj;
    Ref<SceneObject> clickToContinueObj;
    Ref<SceneObject> weaponUnlockParticles_Obj;
    Ref<SceneObject> p1;
    Ref<SceneObject> p2;
    Ref<SceneObject> p3;
    Ref<SceneObject> p4;
    Ref<SceneObject> objectGlowImage;
    Ref<SceneObject> rotateImage;
    Ref<SceneObject> pauseBtn;
    Ref<SceneObject> gunChangeBtn;

  private:
    Routine AnimateFillIncrease(float amount);
    Routine PanelHideRoutine();
    Routine Wait();
    float Bar() const;
    void Bar(float fill);
    void ShowPercentage();
    void SaveUnlock(int32_t gun);
    template <typename T>
    void Show(const Ref<T>& ref, bool shown);

    MissingReferences missing_{this};
    bool unlocked_ = false;
};

}  // namespace jw
