// The playable yard, "sandbox" (`jetwash --scene sandbox`): a walled yard with three dirty objects
// (assets/scenes/parts/sandbox_yard.json, kept as its authors lay it out), the first-person player with
// the five gun rigs, and the shared gameplay HUD without a level's countdown and panels.
#include "CopiedObjects.hpp"
#include "GeneratedScenes.hpp"
#include "Hud.hpp"

namespace jw::scenegen {
namespace {

void Build(SceneBuilder& b) {
    CopiedObjects yard(b, "parts/sandbox_yard");
    for (const char* root : {"Game", "Sun", "Yard", "Level 1", "Water Sound"}) yard.CopyRoot(root);
    Hud hud = BuildHud(b, HudOptions{false});
    Node empty = Panel(hud.canvas, "Out Of Water", At({0.5f, 0.5f}, {0, 0}, {700, 220}),
                       {0.1f, 0.15f, 0.25f, 0.9f}, "sprites/panel.png");
    empty.Active(false);
    Label(empty, "Label", Fill(), "Out of water", {56, "Center", {1, 1, 1, 1}, false});
    hud.ui.Set("pnlShowAd", empty.Ref());
    yard.CopyRoot("Player");
    BuildTurnDeviceScreen(b);
}

const bool registered = AddScene("sandbox", Build);

}  // namespace
}  // namespace jw::scenegen
