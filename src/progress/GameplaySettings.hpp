// GameplaySettings: the level play's settings of a gameplay scene. On entry it picks the level to show
// from the saved mode and level and shows the first levels' tutorial hints; every frame it runs the
// level's countdown, which fails the level once when it runs out.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class GameplaySettings : public Component {
  public:
    static constexpr const char* kTypeName = "GameplaySettings";
    // Below this many seconds the countdown runs whatever isTimeStart says, in red.
    static constexpr float kRedBelow = 20.0f;
    // The level fails when this many seconds remain.
    static constexpr float kFailAt = 1.0f;

    static void Describe(TypeBuilder<GameplaySettings>& t);

    // The entry: the countdown held, the saved mode and level read, the level shown.
    void OnFirstRun() override;
    // The countdown.
    void OnFrame() override;

    // Shows the tutorial hint of the first two levels and the chosen level, hiding the others.
    void LevelSelection();
    // Writes the countdown as minutes and seconds, "03:59".
    void UpdateTimerDisplay();
    // The text UpdateTimerDisplay writes for `seconds`: whole minutes and seconds (floored, the
    // seconds keeping the sign of the time), each at least two digits.
    static std::string TimerText(float seconds);

    Ref<SceneObject> player;
    std::vector<Ref<SceneObject>> levels;
    std::vector<Ref<SceneObject>> levelSprite;
    int32_t currentLevel = 0;
    int32_t currentMode = 0;
    Ref<GameManager> mgr;
    float timeRemaining = 240;
    Ref<Text> txtTimer;
    // The level's countdown runs while this is true. Static: it outlives scenes.
    static bool isTimeStart;
    Ref<SceneObject> tutorial_Obj;
    Ref<SceneObject> tutorial2_Obj;
    bool isFailPanelOpen_bool = false;

  private:
    void CountDown(float dt);
    void TimeOut();
    // The level to show: currentLevel, kept inside the scene's levels (logged when it is not).
    int32_t ShownLevel() const;

    MissingReferences missing_{this};
};

}  // namespace jw
