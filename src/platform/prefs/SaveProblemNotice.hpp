// An engine system that watches the preferences store: while values cannot be saved it retries them
// every few seconds and, once per spell of failures, shows the player a small notice at the top of
// the screen for a few seconds. The notice takes no pointers, so play goes on under it; it is built in
// whatever scene is loaded, so every scene has it.
#pragma once

#include "platform/scene/Engine.hpp"

namespace jw {

class SaveProblemNotice : public EngineSystem {
  public:
    static constexpr double kRetrySeconds = 2.0;
    static constexpr double kShowSeconds = 6.0;
    static constexpr const char* kObjectName = "Save Problem Notice";
    static constexpr const char* kMessage =
        "Progress cannot be saved right now. It is kept and saved as soon as possible.";

    void OnFrameStart() override;
    void OnSceneUnloading(Scene& scene) override;

  private:
    void Show(Scene& scene);
    void HideWhenDue(Scene& scene, double now);

    bool told_ = false;       // this spell of failures has been shown
    double nextRetry_ = 0;    // unscaled time
    double shownUntil_ = -1;  // unscaled time; below 0 when no notice is up
};

}  // namespace jw
