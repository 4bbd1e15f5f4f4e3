// The start scene, "splash" ("Splash Screen", build index 0): the game's name over its colour, the
// privacy card asked once (read the policy, accept), and the loading panel that takes the player to
// the main menu. It starts with Splash and its two panels, not SplashLoading. The advertising facade
// starts here, once per run, and survives every scene load, so the menus' and levels' rewarded videos
// are there when a player asks for one.
#include "GeneratedScenes.hpp"
#include "MenuWidgets.hpp"
#include "Panels.hpp"

namespace jw::scenegen {
namespace {

void Build(SceneBuilder& b) {
    // The level's banner goes along the bottom edge, under the walking stick's lower rim: along the top
    // it would cover the pause button, the countdown and the readouts.
    b.Root("Services").Add("InitializeAdsManager").Set("myBannerPosition", 1);  // Bottom

    b.Root("Camera").Add("Camera").Set("clearColor", ToValue(tone::kBlue));
    Node canvas = Canvas(b, "Canvas", 0, 1.0f);
    auto splash = canvas.Add("Splash");
    Picture(canvas, "Background", Fill(), "sprites/white.png", tone::kBlue);
    Picture(canvas, "Glow", At({0.5f, 0.5f}, {0, 120}, {1300, 700}), "sprites/button_round.png",
            {1, 1, 1, 0.08f});
    Caption(canvas, "Title", At({0.5f, 0.5f}, {0, 110}, {1300, 240}), "JETWASH", 200);
    Caption(canvas, "Tagline", At({0.5f, 0.5f}, {0, -60}, {1300, 80}),
            "Pressure washing, one spotless job at a time", 48, {0.85f, 0.93f, 1, 1});
    Node loading = LoadingPanel(canvas, {"", "Loading...", 3, false});

    Modal privacy = ModalPanel(canvas, "Privacy", {1200, 720}, "Your privacy");
    privacy.panel.Active(false);
    Caption(privacy.card, "Body", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -170}, {1100, 240}},
            "Jetwash saves your progress on this device and shows\nadvertisements. Please read our privacy "
            "policy and\naccept it to start playing.",
            42, tone::kPale);
    ButtonRow(privacy.card, 70, {480, 140}, 80,
              {{"Read", "READ POLICY", tone::kGrey, {{canvas.Ref(), "Splash.ReadPrivacy"}}},
               {"Accept", "ACCEPT", tone::kGreen, {{canvas.Ref(), "Splash.AcceptPrivacy"}}}});
    splash.Set("pnlPrivacy", privacy.panel.Ref()).Set("pnlLoading", loading.Ref());
}

const bool registered = AddScene("splash", Build);

}  // namespace
}  // namespace jw::scenegen
