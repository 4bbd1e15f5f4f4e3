// GameplayUi: the heads-up display of a gameplay scene and the owner of its panels. So far it resets
// the cleaned-share values when it starts, fills the cleaned-share bar every frame, carries the label
// the washer gun writes, and opens the ad-wait panel when the water tank runs dry.
#pragma once

#include "core/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class GameplayUi : public Component {
  public:
    static void Describe(TypeBuilder<GameplayUi>& t);
    // The single instance: the one created last (null once it is destroyed).
    static GameplayUi* Instance();
    static void Instance(GameplayUi* instance);

    void OnCreate() override;
    // Set-up: both cleaned-share values start from 0.
    void OnFirstRun() override;
    void OnFrame() override;

    // The cleaned-share bar follows the level's completion value.
    void DirtPercentageProgress();
    // Opens the ad-wait panel (the refill offer of an empty tank).
    void ShowAdWaitTimer();

    Ref<SceneObject> pnlShowAd;
    Ref<Text> objectPercentgeToBeCleanedText;
    Ref<Image> dirtCleaned_Fill;

  private:
    MissingReferences missing_{this};
};

}  // namespace jw
