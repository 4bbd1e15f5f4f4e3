// TurnDeviceScreen: the game plays sideways only. While the screen is taller than it is wide this
// shows its `screen` (a cover asking the player to turn the device) over the HUD and hides it again
// once the screen is held sideways. It sits on an object that stays active, above the cover, so it
// keeps watching while the cover is hidden; a window resized on the desktop is followed too.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class TurnDeviceScreen : public Component {
  public:
    static void Describe(TypeBuilder<TurnDeviceScreen>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    // True when a screen of this size is held upright (taller than wide).
    static bool IsUpright(int width, int height) { return height > width; }

    Ref<SceneObject> screen;

  private:
    void Follow();
};

}  // namespace jw
