/*
 * Builds the gun tests' scene as JSON text from one fixed template. The options change only the
 * gun's ray points, whether there is a level, and the level's cleaning goal.
 */
#include "GunScene.hpp"

#include <fmt/format.h>

namespace jw::test {

// rayHits goes in as it stands, so it must be a valid JSON array; its paths start from the gun.
std::string GunScene(const GunSceneOptions& o) {
    // Formatted on its own first, which turns its doubled braces into single ones; as an argument
    // below it is not parsed again. It brings its own trailing comma, so leaving it empty keeps
    // the object list valid. Without a level the goal is not used.
    const std::string level =
        o.withLevel
            ? fmt::format(
                  R"({{"name": "Level", "components": [{{"type": "Level", "dirtObjects": ["../Ball", "../Board"],
             "playerParentObj": "../Player", "playerPos": "../Start", "objectToBeCleanedAt_Level": {}}}]}},)",
                  o.goal)
            : "";
    // The muzzle is at (0, 1, 0), and lines from it through the points set the targets. "Ball"
    // runs straight ahead and meets the sphere at z 4.5. "Board" at (1.8, 0.12, 3), stretched by
    // 5/3, arrives at (3, 1.2, 5), just above the board's centre. "Ground" drops to y 0, the top
    // of the ground box, at z 1, and "Sky" climbs past everything. Moving the gun or a target
    // means working the points out again.
    return fmt::format(R"({{"objects": [
  {{"name": "Input", "components": [{{"type": "MobileInput"}}]}},
  {{"name": "Hud", "components": [{{"type": "GameplayUi", "pnlShowAd": "AdPanel",
     "objectPercentgeToBeCleanedText": "Percent", "dirtCleaned_Fill": "Bar"}}],
   "children": [
     {{"name": "AdPanel", "active": false}},
     {{"name": "Percent", "components": [{{"type": "Text", "text": "-"}}]}},
     {{"name": "GunPercent", "components": [{{"type": "Text", "text": "-"}}]}},
     {{"name": "Bar", "components": [{{"type": "Image", "fillAmount": 0}}]}},
     {{"name": "Tank", "components": [{{"type": "Image"}}]}},
     {{"name": "TankLabel", "components": [{{"type": "Text", "text": "100%"}}]}}]}},
  {{"name": "Water", "components": [{{"type": "WaterUsage", "waterLevelImage": "../Hud/Tank",
     "waterPercentage_text": "../Hud/TankLabel"}}]}},
  {{"name": "Manager", "components": [{{"type": "GameManager"}}]}},
  {{"name": "Start"}},
  {level}
  {{"name": "Ground", "position": [0, -0.05, 0], "components": [{{"type": "BoxCollider", "size": [40, 0.1, 40]}}]}},
  {{"name": "Ball", "position": [0, 1, 5], "components": [
    {{"type": "MeshRenderer", "mesh": "meshes/uv_sphere.glb", "material": "materials/demo_dirty_car.json"}},
    {{"type": "SphereCollider", "radius": 0.5}},
    {{"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_full.png"}}]}},
  {{"name": "Board", "position": [3, 1, 5], "components": [
    {{"type": "MeshRenderer", "mesh": "meshes/quad.glb", "material": "materials/demo_dirty_car.json"}},
    {{"type": "MeshCollider", "mesh": "meshes/quad.glb"}},
    {{"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_full.png"}}]}},
  {{"name": "Player", "children": [
    {{"name": "Gun", "position": [0, 1, 0], "components": [{{"type": "WasherGun",
       "dirtBrush": "textures/brush_hard.png", "brushLength": 16, "brushWidth": 16,
       "_particleSystem": "Jet", "waterLaser_Obj": "Jet",
       "totalObjectPercentgeText": "../../Hud/GunPercent", "shootOrigin": "Muzzle",
       "rayHits": {rays}, "nozzle": "Nozzle", "gameplayUi": "../../Hud"}}],
     "children": [
       {{"name": "Muzzle"}},
       {{"name": "Nozzle"}},
       {{"name": "Jet", "active": false, "components": [{{"type": "ParticleSystem", "playOnAwake": false}}]}},
       {{"name": "Points", "children": [
         {{"name": "Ball", "position": [0, 0, 2]}},
         {{"name": "BallHigh", "position": [0, 0.25, 2]}},
         {{"name": "Board", "position": [1.8, 0.12, 3]}},
         {{"name": "Ground", "position": [0, -1, 1]}},
         {{"name": "Sky", "position": [0, 2, 1]}}]}}]}}]}}
]}})",
                       fmt::arg("level", level), fmt::arg("rays", o.rayHits));
}

}  // namespace jw::test
