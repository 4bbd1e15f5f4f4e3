/*
 * Grows a saved bar by one level's share and, once it is full, lets the player unlock the next
 * gun. OnFirstRun loads the saved state, draws it and starts AnimateFillIncrease, which saves the
 * new fill and then either shows the unlock button or closes the panel. OnWatchAdToUnlock stores
 * the unlock and starts the closing effects. The fill lives in charImage itself, and both Bar
 * overloads read or write it there; currentCharacterIndex picks the pictures and, after being
 * raised by one, names the gun unlocked.
 */
#include "menus/UnlockCharactersOnVideo.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/time/Clock.hpp"
#include "progress/GameplayManager.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

constexpr int kGunUnlockCode = 0;
// A bar above this but below full neither offers the unlock nor closes the panel.
constexpr float kCloseAtMost = 0.99f;

}  // namespace

void UnlockCharactersOnVideo::Describe(TypeBuilder<UnlockCharactersOnVideo>& t) {
    using U = UnlockCharactersOnVideo;
    t.Field("bgImageBlack", &U::bgImageBlack);
    t.Field("charImage", &U::charImage).Required();
    t.Field("bgSprites", &U::bgSprites);
    t.Field("charSprites", &U::charSprites);
    t.Field("glowImage", &U::glowImage);
    t.Field("watchAdToUnlockBtn", &U::watchAdToUnlockBtn);
    t.Field("currentCharacterIndex", &U::currentCharacterIndex);
    t.Field("rewardFailPanel", &U::rewardFailPanel);
    t.Field("rewardSuccessPanel", &U::rewardSuccessPanel);
    t.Field("weaponUnlockWithRewardPanel", &U::weaponUnlockWithRewardPanel);
    t.Field("percentageText", &U::percentageText);
    t.Field("tutorialImage", &U::tutorialImage);
    t.Field("fillSpeed", &U::fillSpeed);
    t.Field("gameplayManager", &U::gameplayManager).Required();
    t.Field("panelHideRoutineWait", &U::panelHideRoutineWait);
    t.Field("noThanksButtonObj", &U::noThanksButtonObj);
    t.Field("clickToContinueObj", &U::clickToContinueObj);
    t.Field("weaponUnlockParticles_Obj", &U::weaponUnlockParticles_Obj);
    t.Field("p1", &U::p1);
    t.Field("p2", &U::p2);
    t.Field("p3", &U::p3);
    t.Field("p4", &U::p4);
    t.Field("objectGlowImage", &U::objectGlowImage);
    t.Field("rotateImage", &U::rotateImage);
    t.Field("pauseBtn", &U::pauseBtn);
    t.Field("gunChangeBtn", &U::gunChangeBtn);
    t.Operation("OnWatchAdToUnlock", &U::OnWatchAdToUnlock);
    t.Operation("OnLevelComplete", &U::OnLevelComplete);
    t.Operation("LoadCharacterData", &U::LoadCharacterData);
    t.Operation("UpdateCharacterDisplay", &U::UpdateCharacterDisplay);
    t.Operation("ShowCharacterAndUnlockButton", &U::ShowCharacterAndUnlockButton);
}

std::string UnlockCharactersOnVideo::PercentageText(float fill) {
    // Rounds before the cast because a cast alone would cut a product just under a whole number
    // down by one. A fill of 0.34 gives "34 %", and values above 1 stay at "100 %".
    return fmt::format("{} %", static_cast<int>(std::nearbyint(std::clamp(fill, 0.0f, 1.0f) * 100.0f)));
}

template <typename T>
void UnlockCharactersOnVideo::Show(const Ref<T>& ref, bool shown) {
    // A scene object is switched directly; for a component the object that owns it is switched.
    if (T* target = ref.Get()) {
        if constexpr (std::is_same_v<T, SceneObject>)
            target->SetActive(shown);
        else
            target->Object()->SetActive(shown);
    }
}

float UnlockCharactersOnVideo::Bar() const {
    const Image* bar = charImage.Get();
    return bar ? bar->fillAmount : 0.0f;
}

void UnlockCharactersOnVideo::Bar(float fill) {
    if (Image* bar = missing_.Need(charImage, "charImage")) bar->fillAmount = fill;
}

void UnlockCharactersOnVideo::OnFirstRun() {
    // Loading must come first: the display needs the index and the percentage, and the animation
    // starts from the loaded fill.
    LoadCharacterData();
    UpdateCharacterDisplay();
    StartRoutine(AnimateFillIncrease(fillAmountPerLevel));
}

void UnlockCharactersOnVideo::LoadCharacterData() {
    PreferencesStore& store = PreferencesStore::Current();
    // Without a saved index the value set in the scene stays.
    if (store.HasKey(keys::kCurrentCharacterIndex))
        currentCharacterIndex = store.GetInt(keys::kCurrentCharacterIndex);
    Bar(store.GetFloat(keys::kFillAmount));
}

void UnlockCharactersOnVideo::ShowPercentage() {
    if (Text* text = percentageText.Get()) text->text = PercentageText(Bar());
}

void UnlockCharactersOnVideo::UpdateCharacterDisplay() {
    // Raised to 0 before the cast, since a negative index would become a huge size_t; the test
    // below still rejects the negative original.
    const auto index = static_cast<size_t>(std::max(currentCharacterIndex, 0));
    if (currentCharacterIndex >= 0 && index < bgSprites.size()) {
        if (Image* bg = bgImageBlack.Get()) bg->sprite = bgSprites[index];
        // When charSprites is shorter than bgSprites, the image keeps the sprite it had.
        if (Image* gun = charImage.Get(); gun && index < charSprites.size()) gun->sprite = charSprites[index];
        ShowPercentage();
        Show(watchAdToUnlockBtn, false);
        Show(tutorialImage, false);
        return;
    }
    Log::Info("All characters unlocked!", this);
    Show(bgImageBlack, false);
    Show(charImage, false);
    Show(watchAdToUnlockBtn, false);
}

Routine UnlockCharactersOnVideo::AnimateFillIncrease(float amount) {
    // Starting from 0, three levels give 0.34, 0.68 and then 1.02, limited to 1. A bar saved full
    // stays at 1, so a gun that was not taken is offered again.
    const float target = std::clamp(Bar() + amount, 0.0f, 1.0f);
    // A speed of 0 or less would never arrive: such a bar jumps to its target.
    while (Bar() < target && fillSpeed > 0) {
        // At the default speed of 0.1 per second, a growth of 0.34 takes about 3.4 seconds; the
        // min keeps a long frame from passing the target.
        Bar(std::min(Bar() + Clock::Main().DeltaTime() * fillSpeed, target));
        ShowPercentage();
        co_await NextFrame{};
    }
    Bar(target);
    ShowPercentage();
    // Saved once, after the growth has ended, not on every frame.
    PreferencesStore::Current().SetFloat(keys::kFillAmount, Bar());
    PreferencesStore::Current().Flush();
    if (Bar() >= 1.0f) {
        if (currentCharacterIndex == 0) Show(tutorialImage, true);
        ShowCharacterAndUnlockButton();
    } else if (Bar() <= kCloseAtMost) {
        Show(noThanksButtonObj, false);
        StartRoutine(PanelHideRoutine());
    }
}

void UnlockCharactersOnVideo::ShowCharacterAndUnlockButton() {
    Show(glowImage, true);
    Show(noThanksButtonObj, true);
    Show(watchAdToUnlockBtn, true);
    Show(percentageText, false);
}

Routine UnlockCharactersOnVideo::PanelHideRoutine() {
    // The jw:: is needed, because inside this class plain Wait means the member routine.
    co_await jw::Wait{panelHideRoutineWait};
    Show(weaponUnlockWithRewardPanel, false);
    if (GameplayManager* manager = missing_.Need(gameplayManager, "gameplayManager"))
        manager->watchAdBoolButton();
}

void UnlockCharactersOnVideo::OnWatchAdToUnlock() {
    Log::Info("Watching Video Ad...", this);
    Show(tutorialImage, false);
    AdsManager* ads = AdsManager::Instance();
    // Leaves before unlocked_ is set, so the player can try again when a video is ready.
    if (ads == nullptr || !ads->RewardIsAvailable()) {
        Show(rewardFailPanel, true);
        if (ads) ads->HideBannerRectangle();
        return;
    }
    // One video, one gun: a second press before the button hides grants nothing more.
    if (unlocked_) return;
    unlocked_ = true;
    ads->ShowRewarded(kGunUnlockCode);
    StartRoutine(Wait());
    ads->HideBannerRectangle();
    for (const Ref<SceneObject>* decoration : {&p1, &p2, &p3, &p4}) Show(*decoration, false);
    // The raised index is the gun's number: index 0 pictured the gun that is now stored as gun 1.
    currentCharacterIndex += 1;
    Log::Warning(fmt::format("currentCharacterIndex: {}", currentCharacterIndex), this);
    SaveUnlock(currentCharacterIndex);
    for (const Ref<SceneObject>* hud : {&objectGlowImage, &rotateImage, &pauseBtn, &gunChangeBtn})
        Show(*hud, false);
}

// For gun 1 this stores 1 as both the index and the selected gun, marks it unlocked, empties the
// saved bar and raises its unlock count. The bar on screen stays full; the next panel starts from
// the stored 0. One Flush follows all the writes, so keep new ones above it.
void UnlockCharactersOnVideo::SaveUnlock(int32_t gun) {
    PreferencesStore& store = PreferencesStore::Current();
    store.SetInt(keys::kCurrentCharacterIndex, gun);
    store.SetInt(keys::kCurrentSelectedGun, gun);
    store.SetInt(keys::UnlockedGunKey(gun), 1);
    store.SetFloat(keys::kFillAmount, 0.0f);
    const std::string times = keys::CharacterKey(gun);
    store.SetInt(times, store.GetInt(times) + 1);
    store.SetInt(keys::kCharacter, gun);
    store.Flush();
}

Routine UnlockCharactersOnVideo::Wait() {
    Show(glowImage, true);
    co_await jw::Wait{1.0f};
    Show(weaponUnlockParticles_Obj, true);
    Show(clickToContinueObj, true);
    // Only the panel's own Image is disabled, so the panel object and what it contains stay
    // active.
    if (SceneObject* panel = weaponUnlockWithRewardPanel.Get())
        if (Image* backdrop = panel->Get<Image>()) backdrop->Enabled(false);
    Show(watchAdToUnlockBtn, false);
    Show(noThanksButtonObj, false);
}

void UnlockCharactersOnVideo::OnLevelComplete() {
    PreferencesStore& store = PreferencesStore::Current();
    // A count of 0 or of 2 and more returns here; SaveUnlock is what raises it.
    if (store.GetInt(keys::CharacterKey(currentCharacterIndex)) != 1) return;
    currentCharacterIndex += 1;
    // Must precede UpdateCharacterDisplay, which writes the percentage from the bar.
    Bar(0);
    store.SetInt(keys::kCurrentCharacterIndex, currentCharacterIndex);
    store.Flush();
    UpdateCharacterDisplay();
}

}  // namespace jw
