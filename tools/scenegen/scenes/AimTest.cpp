// The aiming test range: a dirty flat wall square in front of the player at the gun's working
// distance, the first gun held as in the gameplay scenes, and the pressure already on. Picture tests
// spray it and check that the clean patch and the jet's end sit on the crosshair. A second range puts
// the wall so close that the gun's nozzle reaches through it, as when the player stands against an
// object.
#include "GeneratedScenes.hpp"
#include "Widgets.hpp"

namespace jw::scenegen {
namespace {

// Metres from the eye to the wall: the working distance the gun's rays converge at, and nearer than
// the nozzle (0.85 m ahead of the eye).
constexpr float kWallDistance = 4.0f;
constexpr float kAgainstTheWall = 0.55f;
constexpr float kEyeHeight = 1.6f;

void Range(SceneBuilder& b, bool spraying, float wallDistance) {
    b.Root("Sun").Euler({40, 20, 0}).Add("Light").Set("intensity", 1.0).Set("ambientIntensity", 0.5);
    b.Root("Input").Add("MobileInput").Set("isPressureOn", spraying);
    b.Root("Manager").Add("GameManager");
    Node hud = Canvas(b, "Hud");
    Node levelPercent = Label(hud, "Level Percent", At({0, 1}, {240, -60}, {400, 70}), "0%", {44, "Left"});
    Label(hud, "Object Percent", At({1, 1}, {-240, -60}, {400, 70}), "0%", {44, "Right"});
    Node levelBar = Image(hud, "Level Bar", At({0, 1}, {300, -130}, {500, 24}), "sprites/bar_fill.png",
                          {0.3f, 0.9f, 0.4f, 1});
    Node adWait = Widget(hud, "Ad Wait", At({0.5f, 0.5f}, {0, 0}, {10, 10})).Active(false);
    hud.Add("GameplayUi")
        .Set("objectPercentgeToBeCleanedText", levelPercent.Ref())
        .Set("dirtCleaned_Fill", levelBar.Ref())
        .Set("pnlShowAd", adWait.Ref());
    Node tankBar = Image(hud, "Tank Bar", At({1, 0}, {-300, 120}, {400, 24}), "sprites/bar_fill.png",
                         {0.3f, 0.6f, 1, 1});
    Node tankPercent = Label(hud, "Tank Percent", At({1, 0}, {-240, 60}, {400, 60}), "100%", {44, "Right"});
    b.Root("Water")
        .Add("WaterUsage")
        .Set("waterLevelImage", tankBar.Ref())
        .Set("waterPercentage_text", tankPercent.Ref());

    Node range = b.Root("Range");
    Node ground = range.Child("Ground");
    ground.Add("MeshRenderer").Set("mesh", "meshes/ground.glb").Set("material", "materials/demo_ground.json");
    ground.Add("BoxCollider")
        .Set("center", Value::Array{Value(0), Value(-0.05f), Value(0)})
        .Set("size", Value::Array{Value(20), Value(0.1f), Value(20)});
    Node wall = range.Child("Wall").Position({0, kEyeHeight, wallDistance}).Scale({6, 4, 1});
    wall.Add("MeshRenderer").Set("mesh", "meshes/quad.glb").Set("material", "materials/aim_test_wall.json");
    wall.Add("MeshCollider").Set("mesh", "meshes/quad.glb");
    wall.Add("ObjectDirt")
        .Set("dirtMaskTextureBase", "textures/mask_full.png")
        .Set("remainingDirtGlowColor", Value::Array{Value(1), Value(0.8f), Value(0.2f), Value(1)})
        .Set("remainingDirtGlowAmountTimeSpeed", 50.0f);
    Node start = b.Root("Start");
    Node player = b.Root("Player");
    b.Root("Level")
        .Add("Level")
        .Set("dirtObjects", Value::Array{wall.Ref()})
        .Set("playerParentObj", player.Ref())
        .Set("playerPos", start.Ref())
        .Set("objectToBeCleanedAt_Level", 100.0f);

    Node eye = player.Child("Eye").Position({0, kEyeHeight, 0});
    eye.Add("Camera").Set("fieldOfView", 60).Set("nearClip", 0.05f);
    // Held as the gameplay scenes hold the first gun: right of and below the eye, turned a little in.
    Node gun = eye.Prefab("gun_rig")
                   .Name("Gun")
                   .Position({0.2f, -0.19f, 0.85f})
                   .Euler({-2.3f, -2.7f, 0})
                   .Override("", "WasherGun", "totalObjectPercentgeText", "../../../Hud/Object Percent")
                   .Override("", "WasherGun", "gameplayUi", "../../../Hud")
                   .Override("", "WasherGun", "brushLength", 16.0f)
                   .Override("", "WasherGun", "brushWidth", 16.0f)
                   .Override("", "WasherGun", "dirtBrush", "textures/brush_hard.png");
    gun.Child("Model")
        .Position({0, -0.05f, -0.35f})
        .Add("MeshRenderer")
        .Set("mesh", "meshes/gun_0.glb")
        .Set("material", "materials/gun_body_0.json");
}

const bool idle = AddScene("aim_test", [](SceneBuilder& b) { Range(b, false, kWallDistance); });
const bool spraying = AddScene("aim_test_spraying", [](SceneBuilder& b) { Range(b, true, kWallDistance); });
const bool close =
    AddScene("aim_test_against_wall", [](SceneBuilder& b) { Range(b, true, kAgainstTheWall); });

}  // namespace
}  // namespace jw::scenegen
