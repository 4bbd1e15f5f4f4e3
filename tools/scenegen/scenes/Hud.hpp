// The gameplay HUD, one description for the gameplay scenes and the sandbox yard: the readouts along
// the top (water, the level goal and the aimed object's own share, each with its caption), the walking
// stick and jump under the left thumb, spray, nozzle and gun change under the right, all kept clear of
// the gun and the crosshair on every landscape shape from 4:3 to 21:9, and a cover asking for the
// device to be turned while it is held upright.
//
// The HUD canvas keeps the reference height (1080) on every shape, so the controls keep their size
// and only the width changes (1440 at 4:3, 2520 at 21:9). The gun is drawn by a camera of fixed
// vertical field of view, so its place on screen is fixed relative to the screen's centre in these
// units; the controls are anchored to the corners and stay out of the bands kGunArea and
// kCrosshairArea describe, which the layout test checks against the real projected gun.
#pragma once

#include "Widgets.hpp"

namespace jw::scenegen {

struct HudOptions {
    // A level's HUD: the level label, the countdown, the pause and dirt-hint buttons and the two
    // tutorial hints. The sandbox yard shows only the controls and the readouts.
    bool level = true;
};

struct Hud {
    Node canvas;
    SceneBuilder::Part ui;     // GameplayUi: the caller adds its panels
    SceneBuilder::Part input;  // MobileInput
};

// The HUD canvas "Canvas" as a root. Forward references (the player rig, the water sound, the level
// play) are paths from the scene's roots: "Player", "Water Sound", "Play", "Game".
Hud BuildHud(SceneBuilder& b, const HudOptions& options);

// The cover for an upright screen, "Turn Device", a canvas of its own drawn over every other one.
void BuildTurnDeviceScreen(SceneBuilder& b);

}  // namespace jw::scenegen
