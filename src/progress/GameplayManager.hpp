// GameplayManager: runs the cleaning of one level. It shows the level's dirty objects, watches the
// completion value the washer gun publishes and, when the level is clean, plays the completion
// sequence: clean objects and confetti, a pause of four seconds, the weapon-unlock panel, then the
// rate-us or new-mode panel or straight on to recording the level and the completion panel. It also
// unlocks the next mode, opens the store page for rating, offers the remaining-dirt glow hint and
// forwards the scene's advertising requests.
#pragma once

#include <optional>
#include <vector>

#include "core/ObjectDirt.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/services/ReviewService.hpp"
#include "player/MobileInput.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class GameplayUi;

class GameplayManager : public Component {
  public:
    static constexpr const char* kTypeName = "GameplayManager";
    static constexpr float kCompletionPause = 4.0f;
    // While fewer guns than this were unlocked by video, the weapon-unlock panel follows a level.
    static constexpr int32_t kVideoUnlockableGuns = 4;
    static constexpr int32_t kNewModeCoins = 5000;

    static void Describe(TypeBuilder<GameplayManager>& t);

    // Every dirty object is shown.
    void OnCreate() override;
    // The banner, the dirty object for the glow hint, and a level not yet complete.
    void OnFirstRun() override;
    // Completion detection.
    void OnFrame() override;

    // The panel choice after the completion pause (and after the weapon-unlock panel).
    void watchAdBoolButton();
    // Records the level and opens the completion panel.
    void LevelCompleted();
    // The new-mode panel's operation: records the level, moves to the next mode and goes to the menu.
    void NewModeUnlocked();
    void BtnRateUsLink();
    void GlowRemainingDirt();
    void ResumeTime();
    void ShowBanner();
    void HideBanner();
    void ShowBannerRect();
    void HideBannerRect();
    void ShowInterstitial();
    // A second copy of the review prompt's flow that nothing in the level play starts; the scene or
    // the driver may. Requests a review flow and launches it, logging each outcome.
    void RequestReview();

    bool isComplete = false;
    std::vector<Ref<SceneObject>> dirtObjects;
    std::vector<Ref<SceneObject>> cleanObjects;
    std::vector<Ref<SceneObject>> levelCompleteConfetties;
    Ref<SceneObject> watchAdPanelObj;
    Ref<GameManager> mgr;
    Ref<MobileInput> mobileInput;
    Ref<ObjectDirt> objectDirt;
    Ref<AudioSource> completeSound;

  private:
    Routine LevelCompleteRoutine();
    // The HUD, reported when the scene has none.
    GameplayUi* Hud();
    static void SetAll(const std::vector<Ref<SceneObject>>& objects, bool shown);
    void ShowPanelAndFreeze(SceneObject* panel, bool hideBanner);

    Routine ReviewFlow();

    MissingReferences missing_{this};
    bool modeUnlocked_ = false;
    // The review service's client and the review information held between request and launch.
    ReviewService* reviewClient_ = nullptr;
    std::optional<ReviewInfo> reviewInfo_;
};

}  // namespace jw
