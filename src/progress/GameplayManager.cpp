/*
 * Drives a level from its first frame to its recorded end. The frame call polls the cleaned
 * percentage and starts one completion routine, which ends in watchAdBoolButton, directly or by
 * way of the weapon-unlock panel. That method picks by mode and level between a panel with time
 * frozen and LevelCompleted. Recording goes through the HUD's CountLevel in both LevelCompleted
 * and NewModeUnlocked, so the two paths share one guard against advancing twice. The review flow
 * is independent of all this and waits on its own service callbacks.
 */
#include "progress/GameplayManager.hpp"

#include <fmt/format.h>

#include <memory>

#include "core/WasherGun.hpp"
#include "menus/OutboundLinks.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/MainThreadQueue.hpp"
#include "platform/time/Clock.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/ModeLevels.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"

namespace jw {

void GameplayManager::Describe(TypeBuilder<GameplayManager>& t) {
    t.Field("isComplete", &GameplayManager::isComplete);
    t.Field("dirtObjects", &GameplayManager::dirtObjects);
    t.Field("cleanObjects", &GameplayManager::cleanObjects);
    t.Field("levelCompleteConfetties", &GameplayManager::levelCompleteConfetties);
    t.Field("watchAdPanelObj", &GameplayManager::watchAdPanelObj).Required();
    t.Field("mgr", &GameplayManager::mgr).Required();
    t.Field("mobileInput", &GameplayManager::mobileInput).Required();
    // Not required of the scene, because OnFirstRun searches for it.
    t.Field("objectDirt", &GameplayManager::objectDirt);
    t.Field("completeSound", &GameplayManager::completeSound).Required();
    t.Operation("watchAdBoolButton", &GameplayManager::watchAdBoolButton);
    t.Operation("LevelCompleted", &GameplayManager::LevelCompleted);
    t.Operation("NewModeUnlocked", &GameplayManager::NewModeUnlocked);
    t.Operation("BtnRateUsLink", &GameplayManager::BtnRateUsLink);
    t.Operation("GlowRemainingDirt", &GameplayManager::GlowRemainingDirt);
    t.Operation("ResumeTime", &GameplayManager::ResumeTime);
    t.Operation("ShowBanner", &GameplayManager::ShowBanner);
    t.Operation("HideBanner", &GameplayManager::HideBanner);
    t.Operation("ShowBannerRect", &GameplayManager::ShowBannerRect);
    t.Operation("HideBannerRect", &GameplayManager::HideBannerRect);
    t.Operation("ShowInterstitial", &GameplayManager::ShowInterstitial);
    t.Operation("RequestReview", &GameplayManager::RequestReview);
}

void GameplayManager::OnCreate() {
    SetAll(dirtObjects, true);
}

void GameplayManager::OnFirstRun() {
    ShowBanner();
    // The result replaces whatever the scene had set. It may be empty, in which case
    // GlowRemainingDirt searches again when asked.
    objectDirt = Object()->GetScene()->FindFirst<ObjectDirt>();
    Log::Info("AAA", this);
    ObjectDirt* found = objectDirt.Get();
    Log::Info(found ? found->Object()->Path() : std::string("null"), this);
    // The field is open to the scene, and a true left in it would keep OnFrame from ever detecting
    // completion.
    isComplete = false;
}

void GameplayManager::OnFrame() {
    if (isComplete || !(WasherGun::newPercentageHasBeenCleaned >= 100)) return;
    // A way out already chosen (a skipped level, for one) wins over a completion seen on the way out.
    GameplayUi* hud = GameplayUi::Instance();
    if ((hud != nullptr && hud->SceneLoadStarted()) || Engine::Main().LoadPending()) return;
    // Set before the sequence starts, so later frames that still read 100 or more return early
    // instead of starting a second routine.
    isComplete = true;
    if (MobileInput* input = missing_.Need(mobileInput, "mobileInput")) input->ToggleUpdate();
    if (AudioSource* sound = missing_.Need(completeSound, "completeSound")) sound->Play();
    StartRoutine(LevelCompleteRoutine());
}

Routine GameplayManager::LevelCompleteRoutine() {
    SetAll(dirtObjects, false);
    SetAll(cleanObjects, true);
    SetAll(levelCompleteConfetties, true);
    co_await Wait{kCompletionPause};
    const int32_t unlockedByVideo = PreferencesStore::Current().GetInt(keys::kCurrentCharacterIndex);
    // Stored values up to 3 open the panel; from 4 on the routine goes straight to the choice the
    // panel would have led to.
    if (unlockedByVideo < kVideoUnlockableGuns) {
        // The panel calls watchAdBoolButton when it closes.
        if (SceneObject* panel = missing_.Need(watchAdPanelObj, "watchAdPanelObj")) panel->SetActive(true);
    } else {
        Log::Warning("All Guns Has Been Unlocked.", this);
        watchAdBoolButton();
    }
}

void GameplayManager::watchAdBoolButton() {
    GameManager* manager = missing_.Need(mgr, "mgr");
    GameplayUi* hud = Hud();
    if (manager == nullptr || hud == nullptr) return;
    if (hud->LevelCounted()) {
        // Asked again after the level was recorded: the level's choice was made already.
        Log::Warning("The level has been recorded already: no panel to choose", this);
        return;
    }
    const int32_t mode = manager->CurrentMode();
    if (!ModeLevels::HasPair(mode)) return;
    // Read before the level is recorded, so this is the level just played. Level 0 of a mode asks
    // for a rating, level 4 of modes 0 and 1 offers the next mode, and the rest, such as level 2
    // or level 4 of mode 2, are recorded at once.
    const int32_t level = ModeLevels::Current(*manager, mode);
    if (level == 0) {
        ShowPanelAndFreeze(missing_.Need(hud->rateUsPanel, "GameplayUi.rateUsPanel"), false);
    } else if (level == 4 && mode <= 1) {
        ShowPanelAndFreeze(missing_.Need(hud->newModeUnlockPanel, "GameplayUi.newModeUnlockPanel"), true);
    } else {
        LevelCompleted();
    }
}

// The zero time scale stays until something sets it again, as ResumeTime does. The rate-us panel
// leaves the banner as it is; the new-mode panel has it hidden.
void GameplayManager::ShowPanelAndFreeze(SceneObject* panel, bool hideBanner) {
    if (panel != nullptr) panel->SetActive(true);
    if (hideBanner) HideBanner();
    Clock::Main().TimeScale(0);
}

void GameplayManager::LevelCompleted() {
    HideBanner();
    ShowBannerRect();
    GameManager* manager = missing_.Need(mgr, "mgr");
    GameplayUi* hud = Hud();
    if (manager == nullptr || hud == nullptr) return;
    // The order matters: Advance runs only if CountLevel answers true, so a level already counted
    // is not advanced again and logs no error. The coins step below is reached either way.
    if (hud->CountLevel() && !ModeLevels::Advance(*manager, manager->CurrentMode()))
        Log::Error("You Are At Max Level", this);
    hud->LevelCompleteCoins();
}

void GameplayManager::NewModeUnlocked() {
    GameManager* manager = missing_.Need(mgr, "mgr");
    GameplayUi* hud = Hud();
    if (manager == nullptr || hud == nullptr) return;
    // Checked after the references, so a call that fails for lack of a manager or HUD does not use
    // up the unlock. Without this guard a second press would move one more mode on and pay the
    // 5000 coins again.
    if (modeUnlocked_) {
        Log::Warning("The next mode has been unlocked already", this);
        return;
    }
    modeUnlocked_ = true;
    // Must come before CurrentMode changes, or the finished level would be recorded against the
    // next mode. From mode 0 with UnlockedMode 0, both values then become 1.
    if (hud->CountLevel()) ModeLevels::Advance(*manager, manager->CurrentMode());
    manager->CurrentMode(manager->CurrentMode() + 1);
    manager->UnlockedMode(manager->UnlockedMode() + 1);
    manager->TotalCoins(manager->TotalCoins() + kNewModeCoins);
    hud->MainMenu();
    PreferencesStore::Current().SetInt(keys::kNewModeUnlocked, 1);
}

void GameplayManager::BtnRateUsLink() {
    OutboundLinks::Open(OutboundLinks::StoreDetailsPage());
    PreferencesStore::Current().SetInt(keys::kHasRated, 1);
}

void GameplayManager::GlowRemainingDirt() {
    // Covers a dirty object that was absent at the first run or has gone since.
    if (objectDirt.Get() == nullptr) objectDirt = Object()->GetScene()->FindFirst<ObjectDirt>();
    if (ObjectDirt* dirt = missing_.Need(objectDirt, "objectDirt")) dirt->RemainingDirtGlow();
}

void GameplayManager::ResumeTime() {
    // Sets normal speed outright; the scale in force before the freeze is not remembered.
    Clock::Main().TimeScale(1);
}

void GameplayManager::ShowBanner() {
    // Without an ads manager the request is dropped silently, here and in the four forwarders
    // below, so a scene plays on without advertising.
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBanner();
}

void GameplayManager::HideBanner() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
}

void GameplayManager::ShowBannerRect() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowBannerRectangle();
}

void GameplayManager::HideBannerRect() {
    if (AdsManager* ads = AdsManager::Instance()) ads->HideBannerRectangle();
}

void GameplayManager::ShowInterstitial() {
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
}

GameplayUi* GameplayManager::Hud() {
    if (GameplayUi* hud = GameplayUi::Instance()) {
        missing_.Resolved("GameplayUi.Instance");
        return hud;
    }
    missing_.Missing("GameplayUi.Instance", "there is no gameplay HUD");
    return nullptr;
}

// Empty or vanished entries are skipped without a report, unlike the single references fetched
// through missing_.
void GameplayManager::SetAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const Ref<SceneObject>& o : objects)
        if (SceneObject* object = o.Get()) object->SetActive(shown);
}

void GameplayManager::RequestReview() {
    StartRoutine(ReviewFlow());
}

namespace {

// What one asynchronous step of the review service ended with, once it has reached the main thread.
struct ReviewStep {
    // The waiting routine polls this flag; code and info mean something only once it is true.
    bool done = false;
    ReviewErrorCode code = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
};

}  // namespace

// Request and launch follow the same pattern: the service's callback posts its answer to the main
// thread, which fills a ReviewStep, while the routine waits for done. Step contents are thus
// written on the main thread, whichever thread the callback arrives on.
Routine GameplayManager::ReviewFlow() {
    Log::Info("Starting the in-app review flow.", this);
    reviewClient_ = &ReviewService::Current();
    Log::Info("The review client is ready.", this);
    // Shared with the callback, so an answer that arrives after the routine has ended still has a
    // live object to write to.
    auto request = std::make_shared<ReviewStep>();
    reviewClient_->RequestReviewFlow([request](ReviewErrorCode code, std::optional<ReviewInfo> info) {
        MainThreadQueue::Main().Post([request, code, info] { *request = ReviewStep{true, code, info}; });
    });
    // NOTE: the predicate holds a plain pointer; the routine's frame keeps `request` alive.
    co_await WaitUntil{[r = request.get()] { return r->done; }};
    // NoError without any info also ends the flow, because the launch below dereferences
    // reviewInfo_.
    if (request->code != ReviewErrorCode::NoError || !request->info) {
        Log::Error(fmt::format("Error requesting review flow: {}", ReviewErrorCodeName(request->code)), this);
        co_return;
    }
    reviewInfo_ = request->info;
    Log::Info("Review flow request successful.", this);
    auto launch = std::make_shared<ReviewStep>();
    reviewClient_->LaunchReviewFlow(*reviewInfo_, [launch](ReviewErrorCode code) {
        // A launch returns only a code, so its info stays empty and is not tested.
        MainThreadQueue::Main().Post([launch, code] { *launch = ReviewStep{true, code, {}}; });
    });
    co_await WaitUntil{[l = launch.get()] { return l->done; }};
    // Dropped before the code is checked, so success and failure alike leave nothing behind and
    // the next flow must request new information.
    reviewInfo_.reset();
    if (launch->code != ReviewErrorCode::NoError) {
        Log::Error(fmt::format("Error launching review flow: {}", ReviewErrorCodeName(launch->code)), this);
        co_return;
    }
    Log::Info("In-app review flow launched successfully.", this);
    Log::Info("The in-app review flow is complete.", this);
}

}  // namespace jw
