/*
 * Runs a gameplay scene's HUD: the bar is refreshed on every frame, while panels, coins and exits
 * wait for calls from outside. Exits hand a build index to Loading and raise the loading panel
 * through ShowLoading, which also tells a pending freeze to stand down. The paid, doubled, counted
 * and leaving flags only ever go from false to true, so a fresh HUD is needed to start over. Video
 * offers grant their benefit right after asking AdsManager, without waiting for its reward
 * callback.
 */
#include "progress/GameplayUi.hpp"

#include <fmt/format.h>

#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "menus/Loading.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/time/Clock.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/ModeLevels.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

// Belongs to the process rather than to a HUD object, so a value set in one scene is still there
// in the next.
bool gIsModeUnlocked = false;

// Reward codes of the rewarded videos this HUD offers.
constexpr int kRefillOrDoubleCode = 1;
// AdsManager holds the code in rewardType until GiveRewards sets it to -1; the benefits are handed
// out in this class.
constexpr int kSkipLevelCode = 2;

}  // namespace

void GameplayUi::Describe(TypeBuilder<GameplayUi>& t) {
    t.Field("btnReward2x", &GameplayUi::btnReward2x);
    t.Field("pnlPause", &GameplayUi::pnlPause);
    t.Field("pnlComplete", &GameplayUi::pnlComplete);
    t.Field("pnlFail", &GameplayUi::pnlFail);
    t.Field("pnlShowAd", &GameplayUi::pnlShowAd).Required();
    t.Field("pnlLoading", &GameplayUi::pnlLoading);
    t.Field("rateUsPanel", &GameplayUi::rateUsPanel);
    t.Field("newModeUnlockPanel", &GameplayUi::newModeUnlockPanel);
    t.Field("objectPercentgeToBeCleanedText", &GameplayUi::objectPercentgeToBeCleanedText);
    t.Field("txtRewardScore", &GameplayUi::txtRewardScore);
    t.Field("currentLevelText", &GameplayUi::currentLevelText);
    t.Field("currentDirtLevel", &GameplayUi::currentDirtLevel);
    t.Field("mgr", &GameplayUi::mgr);
    t.Field("dirtCleaned_Fill", &GameplayUi::dirtCleaned_Fill);
    t.Field("currentLevetIndex", &GameplayUi::currentLevetIndex);
    t.Operation("DirtPercentageProgress", &GameplayUi::DirtPercentageProgress);
    t.Operation("ShowPause", &GameplayUi::ShowPause);
    t.Operation("Resume", &GameplayUi::Resume);
    t.Operation("ResumeTime", &GameplayUi::ResumeTime);
    t.Operation("ShowFail", &GameplayUi::ShowFail);
    t.Operation("ShowAdWaitTimer", &GameplayUi::ShowAdWaitTimer);
    t.Operation("ClosePanel", &GameplayUi::ClosePanel);
    t.Operation("LevelCompleteCoins", &GameplayUi::LevelCompleteCoins);
    t.Operation("Restart", &GameplayUi::Restart);
    t.Operation("MainMenu", &GameplayUi::MainMenu);
    t.Operation("LevelCompleteRestartButton", &GameplayUi::LevelCompleteRestartButton);
    t.Operation("NextLevel", &GameplayUi::NextLevel);
    t.Operation("OnRewardAdSucess", &GameplayUi::OnRewardAdSucess);
    t.Operation("AdsManager_OnRewardDoubleCoins", &GameplayUi::AdsManager_OnRewardDoubleCoins);
    t.Operation("ShowRewardDoubleCoins", &GameplayUi::ShowRewardDoubleCoins);
    t.Operation("AdsManager_OnRewardsSkipLevel", &GameplayUi::AdsManager_OnRewardsSkipLevel);
    t.Operation("ShowRewardSkipLevel", &GameplayUi::ShowRewardSkipLevel);
    t.Operation("AdsManager_OnRewardAdFailed", &GameplayUi::AdsManager_OnRewardAdFailed);
}

bool GameplayUi::isModeUnlocked() {
    return gIsModeUnlocked;
}

void GameplayUi::isModeUnlocked(bool value) {
    gIsModeUnlocked = value;
}

void GameplayUi::OnCreate() {
    Instance(this);
}

// The washer gun's values are static and would carry the last scene's share over, so they are
// cleared before the manager check can return early.
void GameplayUi::OnFirstRun() {
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 0;
    WasherGun::newPercentageHasBeenCleaned = 0;
    GameManager* manager = Manager();
    if (manager == nullptr) return;
    const int32_t mode = manager->CurrentMode();
    // Modes 1 to 3 show their own level; any other value shows the first mode's.
    const int32_t shownMode = (mode >= 1 && mode <= 3) ? mode : 0;
    // Saved levels count from 0 and the label from 1: a saved 4 shows "Level :5".
    currentLevetIndex = ModeLevels::Current(*manager, shownMode) + 1;
    if (Text* label = missing_.Need(currentLevelText, "currentLevelText"))
        label->text = fmt::format("Level :{}", currentLevetIndex);
}

void GameplayUi::OnFrame() {
    DirtPercentageProgress();
}

// Turns a share of 0 to 100 into a fill of 0 to 1, so 45 gives 0.45.
void GameplayUi::DirtPercentageProgress() {
    if (Image* bar = missing_.Need(dirtCleaned_Fill, "dirtCleaned_Fill"))
        bar->fillAmount = WasherGun::newPercentageHasBeenCleaned / 100.0f;
}

// The reference set in the scene wins over the single instance. Null is possible once the gap has
// been reported, so callers check the result.
GameManager* GameplayUi::Manager() {
    if (GameManager* set = mgr.Get()) return set;
    if (GameManager* single = GameManager::Instance()) return single;
    missing_.Missing("mgr", "it is not set and there is no GameManager");
    return nullptr;
}

void GameplayUi::Show(const Ref<SceneObject>& panel, const char* field, bool shown) {
    if (SceneObject* o = missing_.Need(panel, field)) o->SetActive(shown);
}

void GameplayUi::ShowPause() {
    Clock::Main().TimeScale(0);
    Show(pnlPause, "pnlPause", true);
}

// Hides the panel but leaves the clock stopped; leaving the pause takes ResumeTime as well.
void GameplayUi::Resume() {
    Show(pnlPause, "pnlPause", false);
}

void GameplayUi::ResumeTime() {
    Clock::Main().TimeScale(1);
}

void GameplayUi::ShowFail() {
    Show(pnlFail, "pnlFail", true);
}

void GameplayUi::ShowAdWaitTimer() {
    Show(pnlShowAd, "pnlShowAd", true);
}

// The rectangle advertisement is requested even when the panel is gone.
void GameplayUi::ClosePanel(Ref<SceneObject> panel) {
    if (SceneObject* o = panel.Get())
        o->SetActive(false);
    else
        Log::Error("GameplayUi.ClosePanel: the panel to close is not set or gone", this);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerRectangle();
}

// The panel opens on every call, but payment, countdown stop and freeze happen once. A total of
// 12000 becomes 17000.
void GameplayUi::LevelCompleteCoins() {
    Show(pnlComplete, "pnlComplete", true);
    if (coinsPaid_) {
        Log::Warning("The level's coins were paid already", this);
        return;
    }
    GameManager* manager = Manager();
    if (manager == nullptr) return;
    // Set only after a manager was found, so a call without one leaves a later call free to pay.
    coinsPaid_ = true;
    manager->TotalCoins(manager->TotalCoins() + kLevelCoins);
    GameplaySettings::isTimeStart = false;
    StartRoutine(TimeStopping());
}

Routine GameplayUi::TimeStopping() {
    co_await Wait{kFreezeAfter};
    // A way out taken in that half second keeps its loading panel's clock running.
    if (!sceneLoadStarted_) Clock::Main().TimeScale(0);
}

bool GameplayUi::CountLevel() {
    if (levelCounted_) return false;
    levelCounted_ = true;
    return true;
}

// The flag goes up before the panel is looked up, so a missing panel does not keep TimeStopping
// from seeing the exit.
void GameplayUi::ShowLoading() {
    sceneLoadStarted_ = true;
    Show(pnlLoading, "pnlLoading", true);
}

// The index is stored before the panel appears, so the panel cannot pick up an older target.
void GameplayUi::LeaveTo(int buildIndex) {
    Loading::BuildIndex(buildIndex);
    ShowLoading();
}

// With no current scene the main menu stands in, so Restart leads there too.
int GameplayUi::ActiveSceneIndex() {
    Scene* scene = Engine::Main().CurrentScene();
    return scene ? scene->BuildIndex() : kMainMenuIndex;
}

void GameplayUi::Restart() {
    LeaveTo(ActiveSceneIndex());
}

void GameplayUi::MainMenu() {
    LeaveTo(kMainMenuIndex);
}

// Takes back the advance made when the level was counted, so the reload shows the level just
// played: a saved pair of 5 and 5 returns to 4 and 4.
void GameplayUi::LevelCompleteRestartButton() {
    // The loading panel reads the build index only when its bar is full, so setting it after is safe.
    ShowLoading();
    if (GameManager* single = GameManager::Instance())
        ModeLevels::StepBack(*single, single->CurrentMode());
    else
        missing_.Missing("GameManager.Instance", "there is no GameManager");
    Loading::BuildIndex(ActiveSceneIndex());
}

// Limits are zero-based: modes 0 and 2 reload up to level 9, mode 1 up to level 19. In mode 0 a
// saved 9 reloads the scene and a saved 10 goes to the menu.
void GameplayUi::NextLevel() {
    GameManager* manager = Manager();
    const int32_t mode = manager ? manager->CurrentMode() : -1;
    // The level was recorded already: reloading the scene shows the next one, while the mode has one.
    int32_t lastLevel = -1;
    if (mode == 0 || mode == 2) lastLevel = 9;
    if (mode == 1) lastLevel = 19;
    // Taken without a manager or in a mode other than 0 to 2, whatever the level number is.
    if (lastLevel < 0) {
        Log::Error("Current Level is not less than 10.", this);
        LeaveTo(kMainMenuIndex);
        return;
    }
    // The manager cannot be null here: without one the mode is -1, which has already returned
    // above.
    LeaveTo(ModeLevels::Current(*manager, mode) <= lastLevel ? ActiveSceneIndex() : kMainMenuIndex);
}

// The refill does not depend on a video being ready, unlike the double-coins and skip offers,
// which check RewardIsAvailable first.
void GameplayUi::OnRewardAdSucess() {
    Show(pnlShowAd, "pnlShowAd", false);
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowRewarded(kRefillOrDoubleCode);
    if (WaterUsage* tank = WaterUsage::Instance()) {
        tank->currentWaterLevel = 1;
        tank->DecreaseWaterLevel(0);  // shows the full tank on its bar and label at once
    } else {
        missing_.Missing("WaterUsage.Instance", "there is no water tank");
    }
}

void GameplayUi::AdsManager_OnRewardDoubleCoins() {
    AdsManager* ads = AdsManager::Instance();
    if (coinsDoubled_ || ads == nullptr || !ads->RewardIsAvailable()) return;
    ads->ShowRewarded(kRefillOrDoubleCode);
    DoubleCoins();
}

void GameplayUi::ShowRewardDoubleCoins() {
    Log::Info("double Reward 1", this);
    AdsManager_OnRewardDoubleCoins();
}

// Adds a second kLevelCoins to the one already paid and restarts the clock that the completion
// panel froze.
void GameplayUi::DoubleCoins() {
    coinsDoubled_ = true;
    Clock::Main().TimeScale(1);
    if (GameManager* manager = Manager()) manager->TotalCoins(manager->TotalCoins() + kLevelCoins);
    // The text is fixed at twice kLevelCoins, 2 x 5000, and has to be changed together with that
    // constant.
    if (Text* score = missing_.Need(txtRewardScore, "txtRewardScore")) score->text = "10000";
    Show(btnReward2x, "btnReward2x", false);
    Log::Info("double Reward", this);
}

// Only moves on; the saved level is advanced in ShowRewardSkipLevel.
void GameplayUi::AdsManager_OnRewardsSkipLevel() {
    NextLevel();
}

void GameplayUi::ShowRewardSkipLevel() {
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr || !ads->RewardIsAvailable()) return;
    ads->ShowRewarded(kSkipLevelCode);
    WasherGun::newPercentageHasBeenCleaned = 100;
    // A skipped level counts as played: the mode moves on as recording it would, without its coins.
    GameManager* manager = Manager();
    // The manager is tested first so that CountLevel is not used up without one. The advance must
    // precede NextLevel, which reads the saved level: skipping level 9 of mode 0 as the furthest
    // one saves 10 and leads to the menu.
    if (manager != nullptr && CountLevel()) ModeLevels::Advance(*manager, manager->CurrentMode());
    NextLevel();
}

void GameplayUi::AdsManager_OnRewardAdFailed() {}

}  // namespace jw
