// The level-play test scene, "levelplay_test": two quick levels, each a dirty ball straight ahead of
// the start that the first gun cleans in a moment, in a bare yard, with the gameplay HUD, the level
// play and its panels as every gameplay scene has them. The level-play tests drive it through the
// whole completion road, the countdown and the empty tank.
#include <fmt/format.h>

#include "CopiedObjects.hpp"
#include "GeneratedScenes.hpp"
#include "Hud.hpp"
#include "Panels.hpp"

namespace jw::scenegen {
namespace {

// Each level's goal, in whole percent of the ball.
constexpr int kGoals[2] = {5, 6};

Node Ball(Node level, const char* name, bool dirty) {
    Node ball = level.Child(name).Position({0, 1.5f, 4});
    ball.Add("MeshRenderer")
        .Set("mesh", "meshes/uv_sphere.glb")
        .Set("material", dirty ? "materials/cleaning_test_ball.json" : "materials/demo_statue.json");
    ball.Add("SphereCollider").Set("radius", 0.5f);
    if (dirty)
        ball.Add("ObjectDirt")
            .Set("dirtMaskTextureBase", "textures/mask_full.png")
            .Set("remainingDirtGlowColor", ToValue(Color{1, 0.8f, 0.2f, 1}))
            .Set("remainingDirtGlowAmountTimeSpeed", 3.0f);
    return ball;
}

void Build(SceneBuilder& b) {
    CopiedObjects rig(b, "parts/sandbox_yard");
    Node game = GameRoot(b);
    b.Root("Sun").Euler({50, 35, 0}).Add("Light").Set("intensity", 1.1f).Set("ambientIntensity", 0.5f);
    LevelSounds(b);
    Node ground = b.Root("Yard").Child("Ground");
    ground.Add("MeshRenderer").Set("mesh", "meshes/ground.glb").Set("material", "materials/demo_ground.json");
    ground.Add("BoxCollider")
        .Set("center", Value::Array{Value(0.0f), Value(-0.05f), Value(0.0f)})
        .Set("size", Value::Array{Value(20.0f), Value(0.1f), Value(20.0f)});

    Node root = b.Root("Levels");
    Value::Array levels, dirty, clean;
    std::vector<SceneBuilder::Part> parts;
    for (int i = 0; i < 2; ++i) {
        Node level = root.Child(fmt::format("Level {}", i)).Active(false);
        Node start = level.Child("Start");
        Node dirtyBall = Ball(level, "Dirty Ball", true);
        Node cleanBall = Ball(level, "Clean Ball", false).Active(false);
        parts.push_back(level.Add("Level")
                            .Set("dirtObjects", Value::Array{dirtyBall.Ref()})
                            .Set("playerPos", start.Ref())
                            .Set("objectToBeCleanedAt_Level", kGoals[i])
                            .Set("mgr", game.Ref()));
        levels.push_back(level.Ref());
        dirty.push_back(dirtyBall.Ref());
        clean.push_back(cleanBall.Ref());
    }
    LevelPlay play = LevelPlayRoot(b, game);
    play.settings.Set("levels", levels);
    play.manager.Set("dirtObjects", dirty).Set("cleanObjects", clean);
    Hud hud = BuildHud(b, HudOptions{true});
    LevelPanels(hud, play.play);

    // The first gun with a brush wide enough for a ball (its mask wraps the whole sphere) through the
    // whole fan, so a level is cleaned in a moment.
    const std::string gun = "Player/Body/Eye/Weapon Sway/Gun 0";
    const std::string canvas = "../../../../../Canvas";
    rig.Patch(gun, "WasherGun", "totalObjectPercentgeText", canvas + "/Progress/Object Percent");
    rig.Patch(gun, "WasherGun", "gameplayUi", canvas);
    rig.Patch(gun, "WasherGun", "brushLength", 72.0f);
    rig.Patch(gun, "WasherGun", "brushWidth", 72.0f);
    rig.Patch(gun, "WasherGun", "brushOpacity", 1.0f);
    Value::Array rays;
    for (int r : {0, 1, 3, 4, 2}) rays.emplace_back(fmt::format("Nozzle/Ray Points/Ray {}", r));
    rig.Patch(gun, "WasherGun", "rayHits", rays);
    Node player = rig.CopyRoot("Player");
    for (SceneBuilder::Part& level : parts) level.Set("playerParentObj", player.Ref());
}

const bool registered = AddScene("levelplay_test", Build);

}  // namespace
}  // namespace jw::scenegen
