// Splash: the start scene's first launch. Until the player has accepted the privacy terms the privacy
// panel waits and nothing loads; after that (and on every later launch) the loading panel runs its
// bar into the main menu.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class Splash : public Component {
  public:
    static constexpr const char* kTypeName = "Splash";
    static void Describe(TypeBuilder<Splash>& t);

    void OnFirstRun() override;

    void AcceptPrivacy();
    void ReadPrivacy();

    Ref<SceneObject> pnlPrivacy;
    Ref<SceneObject> pnlLoading;

  private:
    void StartLoading();
};

}  // namespace jw
