/*
 * Fills the main menu at its first run from the progress held by GameManager: the coin balance,
 * the bars of modes 0 to 2, the locks and the mark on the current mode. Coins, progress and locks
 * are written only in that pass; afterwards the code just reacts to buttons. Choosing a mode moves
 * the mark, informs the manager and the gun shop and saves the choice, while the link buttons go
 * out through OutboundLinks.
 */
#include "menus/MenuUi.hpp"

#include <fmt/format.h>

#include "core/WholePercent.hpp"
#include "menus/GunSelection.hpp"
#include "menus/OutboundLinks.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/system/Application.hpp"
#include "platform/ui/Image.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

// Levels per mode, for the progress shown on the mode buttons; mode 3 shows none.
constexpr int32_t kLevelsInMode[] = {10, 20, 10};

constexpr size_t kProgressGroup = 0;
constexpr size_t kLockMark = 1;

// Gives null for an unset button, so callers need only test the result before using it.
SceneObject* ChildOf(const Ref<Button>& button, size_t child) {
    Button* b = button.Get();
    return b ? b->Object()->Child(child) : nullptr;
}

}  // namespace

void MenuUi::Describe(TypeBuilder<MenuUi>& t) {
    t.Field("textCoins", &MenuUi::textCoins);
    t.Field("buttonModes", &MenuUi::buttonModes);
    t.Field("selectedModesImage", &MenuUi::selectedModesImage);
    // The field takes its name from the preference key that SelectMode writes, so changing the
    // constant alters both.
    t.Field(keys::kCurrentMode, &MenuUi::currentMode);
    t.Field("mgr", &MenuUi::mgr).Required();
    t.Field("gunSelection", &MenuUi::gunSelection);
    t.Field("sliderimg", &MenuUi::sliderimg);
    t.Operation("SelectMode", &MenuUi::SelectMode);
    t.Operation("BtnMoreGames", &MenuUi::BtnMoreGames);
    t.Operation("ReadPrivacy", &MenuUi::ReadPrivacy);
    t.Operation("BtnRateUsLink", &MenuUi::BtnRateUsLink);
    t.Operation("BtnLowRate", &MenuUi::BtnLowRate);
    t.Operation("QuitGame", &MenuUi::QuitGame);
}

// Converts before dividing, as whole-number division would give 0 until the mode is complete. 5
// levels of 20 give 0.25, which ProgressText turns into "25%". levelsInMode must not be 0.
float MenuUi::ModeProgress(int32_t unlockedLevels, int32_t levelsInMode) {
    return static_cast<float>(unlockedLevels) / static_cast<float>(levelsInMode);
}

std::string MenuUi::ProgressText(float progress) {
    return WholePercent(progress * 100.0f);
}

void MenuUi::OnFirstRun() {
    // Comes before the manager check, so the banners are hidden even when mgr is missing and the
    // rest is skipped.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->HideBanner();
        ads->HideBannerRectangle();
    }
    GameManager* m = missing_.Need(mgr, "mgr");
    if (m == nullptr) return;
    currentMode = m->CurrentMode();
    MarkMode(currentMode);
    if (Text* coins = textCoins.Get()) coins->text = fmt::format("{}", m->TotalCoins());
    // Same order as kLevelsInMode, because one index reads both; a mode added here needs its level
    // count there.
    const int32_t unlocked[] = {m->mode0UnlockedLevel(), m->mode1UnlockLevel(), m->mode2UnlockLevel()};
    for (size_t mode = 0; mode < std::size(unlocked); ++mode)
        ShowModeProgress(mode, ModeProgress(unlocked[mode], kLevelsInMode[mode]));
    ShowModeLocks(m->UnlockedMode());
    if (PreferencesStore::Current().GetInt(keys::kNewModeUnlocked) == 1)
        if (SceneObject* slider = sliderimg.Get()) slider->SetActive(true);
}

void MenuUi::ShowModeProgress(size_t mode, float progress) {
    // A menu with fewer buttons than modes just shows fewer bars.
    if (mode >= buttonModes.size()) return;
    SceneObject* group = ChildOf(buttonModes[mode], kProgressGroup);
    if (group == nullptr) return;
    if (SceneObject* bar = group->Child(0))
        if (Image* fill = bar->Get<Image>()) fill->fillAmount = progress;
    if (SceneObject* label = group->Child(1))
        if (Text* text = label->Get<Text>()) text->text = ProgressText(progress);
}

// Modes up to and including unlockedMode are open: with 1, buttons 0 and 1 can be pressed and show
// progress, while 2 and up show the lock. The index is compared as a signed number, so a negative
// unlockedMode locks every button.
void MenuUi::ShowModeLocks(int32_t unlockedMode) {
    for (size_t i = 0; i < buttonModes.size(); ++i) {
        const bool locked = static_cast<int32_t>(i) > unlockedMode;
        if (Button* b = buttonModes[i].Get()) b->interactable = !locked;
        if (SceneObject* lock = ChildOf(buttonModes[i], kLockMark)) lock->SetActive(locked);
        if (SceneObject* group = ChildOf(buttonModes[i], kProgressGroup)) group->SetActive(!locked);
    }
}

// Sets every mark in one pass, so at most one stays lit; a mode outside the list clears them all.
void MenuUi::MarkMode(int mode) {
    for (size_t i = 0; i < selectedModesImage.size(); ++i)
        if (SceneObject* mark = selectedModesImage[i].Get()) mark->SetActive(static_cast<int>(i) == mode);
}

void MenuUi::SelectMode(int modeIndex) {
    currentMode = modeIndex;
    MarkMode(modeIndex);
    if (GameManager* m = missing_.Need(mgr, "mgr")) m->CurrentMode(modeIndex);
    if (GunSelection* shop = gunSelection.Get()) shop->ActiveGun(true);
    // Written here as well as passed to the manager, so the choice is saved even when mgr is
    // missing.
    PreferencesStore::Current().SetInt(keys::kCurrentMode, modeIndex);
}

void MenuUi::BtnMoreGames() {
    OutboundLinks::Open(OutboundLinks::DeveloperPage());
}

void MenuUi::ReadPrivacy() {
    OutboundLinks::Open(OutboundLinks::PrivacyPolicy());
}

// Open reports no result, so the rated flag is set whether or not the page came up.
void MenuUi::BtnRateUsLink() {
    OutboundLinks::Open(OutboundLinks::StoreDetailsPage());
    BtnLowRate();
}

void MenuUi::BtnLowRate() {
    PreferencesStore::Current().SetInt(keys::kHasRated, 1);
}

void MenuUi::QuitGame() {
    Application::Quit();
}

}  // namespace jw
