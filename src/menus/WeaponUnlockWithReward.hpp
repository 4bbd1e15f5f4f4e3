// WeaponUnlockWithReward: a display-only weapon-unlock panel. It pictures the next gun to unlock by
// video with the saved bar plus this level's share, and shows the watch button and glow once that bar
// is full. It saves nothing.
#pragma once

#include <vector>

#include "platform/scene/Registry.hpp"
#include "platform/ui/Image.hpp"

namespace jw {

class WeaponUnlockWithReward : public Component {
  public:
    static constexpr const char* kTypeName = "WeaponUnlockWithReward";
    // This panel's share of a level (the saving panel adds 0.34).
    static constexpr float kShownShare = 0.35f;

    static void Describe(TypeBuilder<WeaponUnlockWithReward>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    Ref<SceneObject> weaponUnlockWithRewardPanel;
    std::vector<Ref<Image>> weaponBgImages;
    std::vector<Ref<Image>> weaponImages;
    int32_t currentGunToUnlock = 0;
    Ref<SceneObject> tutorialImage;
    Ref<SceneObject> glowImage;
    Ref<SceneObject> watchAdButtonObj;

  private:
    // The gun's picture, or null (logged once) when the panel has no picture for it.
    Image* GunImage();
    static void ShowOnly(const std::vector<Ref<Image>>& images, int32_t index);

    bool reported_ = false;
};

}  // namespace jw
