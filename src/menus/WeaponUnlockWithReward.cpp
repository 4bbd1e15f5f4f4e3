/*
 * Pictures the next gun with its expected fill and, once that is full, turns on the watch button
 * and glow. OnFirstRun picks the gun and sets the fill of its image; OnFrame reads that same image
 * back, so the picture is the only place the fill is kept.
 */
#include "menus/WeaponUnlockWithReward.hpp"

#include <fmt/format.h>

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "progress/ProgressKeys.hpp"

namespace jw {

void WeaponUnlockWithReward::Describe(TypeBuilder<WeaponUnlockWithReward>& t) {
    using W = WeaponUnlockWithReward;
    t.Field("weaponUnlockWithRewardPanel", &W::weaponUnlockWithRewardPanel);
    t.Field("weaponBgImages", &W::weaponBgImages);
    t.Field("weaponImages", &W::weaponImages);
    t.Field("currentGunToUnlock", &W::currentGunToUnlock);
    t.Field("tutorialImage", &W::tutorialImage);
    t.Field("glowImage", &W::glowImage);
    t.Field("watchAdButtonObj", &W::watchAdButtonObj);
}

void WeaponUnlockWithReward::OnFirstRun() {
    PreferencesStore& store = PreferencesStore::Current();
    // The last gun unlocked by video is the count of video unlocks ("UnlockedGun_Pref" alone is never
    // written), so the panel offers the gun after it.
    currentGunToUnlock = store.GetInt(keys::kCurrentCharacterIndex) + 1;
    if (SceneObject* panel = weaponUnlockWithRewardPanel.Get()) panel->SetActive(true);
    // The gun's number is the list index: a stored index of 0 shows entry 1. A number past the end
    // switches all pictures off.
    ShowOnly(weaponBgImages, currentGunToUnlock);
    ShowOnly(weaponImages, currentGunToUnlock);
    // Saved fills of 0, 0.34 and 0.68 give 0.35, 0.69 and 1.03, and the last passes the 1.0 that
    // OnFrame tests.
    if (Image* gun = GunImage()) gun->fillAmount = store.GetFloat(keys::kFillAmount) + kShownShare;
}

void WeaponUnlockWithReward::OnFrame() {
    Image* gun = GunImage();
    if (gun == nullptr || gun->fillAmount < 1.0f) return;
    // Repeated on each frame while the bar is full, so a button hidden elsewhere comes back.
    if (SceneObject* button = watchAdButtonObj.Get()) button->SetActive(true);
    if (SceneObject* glow = glowImage.Get()) glow->SetActive(true);
}

Image* WeaponUnlockWithReward::GunImage() {
    const bool inRange =
        currentGunToUnlock >= 0 && static_cast<size_t>(currentGunToUnlock) < weaponImages.size();
    Image* gun = inRange ? weaponImages[static_cast<size_t>(currentGunToUnlock)].Get() : nullptr;
    if (gun == nullptr && !reported_) {
        // OnFrame asks for the picture every frame; this flag keeps the error from being logged
        // each time.
        reported_ = true;
        Log::Error(fmt::format("WeaponUnlockWithReward.weaponImages has no picture for gun {} ({} entries)",
                               currentGunToUnlock, weaponImages.size()),
                   this);
    }
    return gun;
}

void WeaponUnlockWithReward::ShowOnly(const std::vector<Ref<Image>>& images, int32_t index) {
    for (size_t i = 0; i < images.size(); ++i)
        if (Image* image = images[i].Get()) image->Object()->SetActive(static_cast<int32_t>(i) == index);
}

}  // namespace jw
