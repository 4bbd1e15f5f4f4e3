// The level play's shell and panels, one description for the four gameplay scenes and the
// level-play test scene: the saved-progress object, the two sounds, the level play ("Play") and, on
// the HUD's canvas, the panels GameplayUi and the level play open (confetti, pause, weapon unlock,
// rate us, new mode, completion with its multiplier slider, failure, out of water, loading).
//
// Every card is centred and at most 1200 by 960 reference pixels, so it fits the narrowest
// landscape canvas (1440 by 1080) with a margin; every button is at least 120 tall.
#pragma once

#include "Hud.hpp"
#include "MenuWidgets.hpp"

namespace jw::scenegen {

// A full-screen loading panel "Loading" with its Loading component: an optional title and caption,
// the "Bar" with its "Fill", the "Percent". `loadingTime` 0 keeps the component's own; without a
// backdrop the scene behind shows through.
struct LoadingLook {
    std::string title;
    std::string caption;
    float loadingTime = 0;
    bool backdrop = true;
};
Node LoadingPanel(Node canvas, const LoadingLook& look);

// "Game" with its GameManager, "Water Sound" and "Complete Sound": roots a level scene starts with.
Node GameRoot(SceneBuilder& b);
void LevelSounds(SceneBuilder& b);

// "Play", the level play: GameplaySettings and GameplayManager, their level lists left to the caller.
struct LevelPlay {
    Node play;
    SceneBuilder::Part settings;
    SceneBuilder::Part manager;
};
LevelPlay LevelPlayRoot(SceneBuilder& b, Node game);

// The panels over the HUD's canvas, wired to its GameplayUi and to the level play.
void LevelPanels(const Hud& hud, Node play);

}  // namespace jw::scenegen
