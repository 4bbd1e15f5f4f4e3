// TurnDeviceScreen: the game plays sideways only. While the screen is taller than it is wide this
// shows its `screen` (a cover asking the player to turn the device) over the HUD and hides it again
// once the screen is held sideways. It sits on an object that stays active, above the cover, so it
// keeps watching while the cover is hidden; a window resized on the desktop is followed too.
// In a level (a GameplayUi with a pause panel) it also opens the pause panel when it covers a running
// game, so the countdown does not run out behind the cover and the player comes back to Resume; a
// game already standing still (a panel's freeze) or leaving the scene is left alone.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class TurnDeviceScreen : public Component {
  public:
    static constexpr const char* kTypeName = "TurnDeviceScreen";
    static void Describe(TypeBuilder<TurnDeviceScreen>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    // True when a screen of this size is held upright (taller than wide).
    static bool IsUpright(int width, int height) { return height > width; }

    Ref<SceneObject> screen;

  private:
    void Follow();
    void PauseARunningLevel();
};

}  // namespace jw
