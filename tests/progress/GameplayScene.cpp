/*
 * Builds the JSON text of a small but complete gameplay scene, which the tests load as it is or
 * after cutting a field out. The objects refer to each other by relative paths such as
 * "../Hud/Unlock", so renaming or moving one means changing the references to it and the paths the
 * tests look up. The panels and the dirty, clean and confetti objects start inactive, so a test
 * that finds one active knows that the level play has shown it.
 */
#include "GameplayScene.hpp"

#include <fmt/format.h>

namespace jw::test {

// The text is a format string, so each brace of the JSON is written twice and the single pair
// after "timeRemaining" takes the countdown: 240 gives "timeRemaining": 240. A brace added singly
// would be read as another argument. The countdown must be finite, since JSON has no form for
// infinity or NaN.
std::string GameplayScene(float countdown) {
    return fmt::format(R"({{"objects": [
  {{"name": "Game", "components": [{{"type": "GameManager"}}]}},
  {{"name": "Player"}},
  {{"name": "Levels", "children": [
    {{"name": "Level 0", "active": false, "components": [{{"type": "Level", "playerParentObj": "../../Player", "playerPos": "../../Player"}}]}},
    {{"name": "Level 1", "active": false, "components": [{{"type": "Level", "playerParentObj": "../../Player", "playerPos": "../../Player"}}]}},
    {{"name": "Level 2", "active": false, "components": [{{"type": "Level", "playerParentObj": "../../Player", "playerPos": "../../Player"}}]}}]}},
  {{"name": "Tutorial", "active": false}},
  {{"name": "Tutorial 2", "active": false}},
  {{"name": "Dirty", "active": false}},
  {{"name": "Clean", "active": false}},
  {{"name": "Confetti", "active": false}},
  {{"name": "Sound", "components": [{{"type": "AudioSource", "clip": "sounds/water_spray_loop.wav", "playOnAwake": false}}]}},
  {{"name": "Input", "components": [{{"type": "MobileInput", "toggleOn": "On", "toggleOff": "Off"}}],
   "children": [{{"name": "On", "active": false}}, {{"name": "Off"}}]}},
  {{"name": "Hud", "components": [{{"type": "GameplayUi", "mgr": "../Game", "pnlShowAd": "AdWait",
      "pnlPause": "Pause", "pnlComplete": "Complete", "pnlFail": "Fail", "pnlLoading": "Loading",
      "rateUsPanel": "RateUs", "newModeUnlockPanel": "NewMode", "txtRewardScore": "Complete/Score",
      "btnReward2x": "Complete/Double", "currentLevelText": "Level", "dirtCleaned_Fill": "Bar"}}],
   "children": [
    {{"name": "Level", "components": [{{"type": "Text"}}]}},
    {{"name": "Timer", "components": [{{"type": "Text", "text": "04:00"}}]}},
    {{"name": "Bar", "components": [{{"type": "Image"}}]}},
    {{"name": "AdWait", "active": false}},
    {{"name": "Pause", "active": false}},
    {{"name": "Complete", "active": false, "children": [
      {{"name": "Score", "components": [{{"type": "Text", "text": "5000"}}]}}, {{"name": "Double"}}]}},
    {{"name": "Fail", "active": false}},
    {{"name": "Loading", "active": false}},
    {{"name": "RateUs", "active": false}},
    {{"name": "NewMode", "active": false}},
    {{"name": "Unlock", "active": false}}]}},
  {{"name": "Play", "components": [
    {{"type": "GameplaySettings", "mgr": "../Game", "levels": ["../Levels/Level 0", "../Levels/Level 1", "../Levels/Level 2"],
      "txtTimer": "../Hud/Timer", "tutorial_Obj": "../Tutorial", "tutorial2_Obj": "../Tutorial 2", "timeRemaining": {}}},
    {{"type": "GameplayManager", "mgr": "../Game", "mobileInput": "../Input", "completeSound": "../Sound",
      "watchAdPanelObj": "../Hud/Unlock", "dirtObjects": ["../Dirty"], "cleanObjects": ["../Clean"],
      "levelCompleteConfetties": ["../Confetti"]}}]}}
]}})",
                       countdown);
}

}  // namespace jw::test
