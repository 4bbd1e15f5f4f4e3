// GameplayUi: the heads-up display of a gameplay scene and the owner of its panels (pause, completion,
// failure, ad-wait, loading, rate-us, new mode). It shows the level number and the cleaned-share bar,
// pays the level's coins and freezes time behind the completion panel, handles the scene's
// rewarded-video offers (double coins, skip level, refill the tank), and leaves the scene through the
// loading panel.
//
// NOTE: a level pays once. The completion coins, the double-coins offer and the level's advance each
// happen at most once per scene, however often their controls are pressed; and once a way out has
// shown the loading panel, the level's completion sequence no longer starts.
#pragma once

#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class GameplayUi : public Component, public SingleInstance<GameplayUi> {
  public:
    static constexpr const char* kTypeName = "GameplayUi";
    static constexpr int32_t kLevelCoins = 5000;
    static constexpr float kFreezeAfter = 0.5f;
    static constexpr int kMainMenuIndex = 1;

    static void Describe(TypeBuilder<GameplayUi>& t);
    // No behaviour reads or writes it.
    static bool isModeUnlocked();
    static void isModeUnlocked(bool value);

    void OnCreate() override;
    // Set-up: both cleaned-share values start from 0 and the level label shows "Level :1" and on.
    void OnFirstRun() override;
    void OnFrame() override;

    // The cleaned-share bar follows the level's completion value.
    void DirtPercentageProgress();

    // Panels and time.
    void ShowPause();
    void Resume();
    void ResumeTime();
    void ShowFail();
    void ShowAdWaitTimer();
    void ClosePanel(Ref<SceneObject> panel);
    void LevelCompleteCoins();

    // Ways out, each through the loading panel.
    void Restart();
    void MainMenu();
    void LevelCompleteRestartButton();
    void NextLevel();

    // Rewarded-video offers: ask, request the video, grant at once.
    void OnRewardAdSucess();
    void AdsManager_OnRewardDoubleCoins();
    void ShowRewardDoubleCoins();
    void AdsManager_OnRewardsSkipLevel();
    void ShowRewardSkipLevel();
    void AdsManager_OnRewardAdFailed();

    // The level counts as complete from the first call on: true the first time only, so the saved
    // advance of a level is made once per scene whichever way it comes (recording, skipping, mode unlock).
    bool CountLevel();
    bool LevelCounted() const { return levelCounted_; }
    // A way out has shown the loading panel: the scene is on its way out.
    bool SceneLoadStarted() const { return sceneLoadStarted_; }

    Ref<SceneObject> btnReward2x;
    Ref<SceneObject> pnlPause;
    Ref<SceneObject> pnlComplete;
    Ref<SceneObject> pnlFail;
    Ref<SceneObject> pnlShowAd;
    Ref<SceneObject> pnlLoading;
    Ref<SceneObject> rateUsPanel;
    Ref<SceneObject> newModeUnlockPanel;
    Ref<Text> objectPercentgeToBeCleanedText;
    Ref<Text> txtRewardScore;
    Ref<Text> currentLevelText;
    float currentDirtLevel = 0;
    Ref<GameManager> mgr;
    Ref<Image> dirtCleaned_Fill;
    int32_t currentLevetIndex = 0;

  private:
    Routine TimeStopping();
    // The scene's saved-progress accessor: mgr, or the single instance when the scene left it unset.
    GameManager* Manager();
    void Show(const Ref<SceneObject>& panel, const char* field, bool shown);
    // Shows the loading panel, which loads the scene in Loading's build index when its bar is full.
    void ShowLoading();
    void LeaveTo(int buildIndex);
    static int ActiveSceneIndex();
    void DoubleCoins();

    MissingReferences missing_{this};
    bool coinsPaid_ = false;
    bool coinsDoubled_ = false;
    bool levelCounted_ = false;
    bool sceneLoadStarted_ = false;
};

}  // namespace jw
