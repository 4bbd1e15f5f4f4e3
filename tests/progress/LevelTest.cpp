// Level set-up when a level object is activated, and the emission flash of its dirty objects.
#include <gmock/gmock.h>

#include "ProgressFixture.hpp"
#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "progress/GameManager.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/Level.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;

// The level starts inactive, so its set-up waits until a test activates it. Its three dirty
// objects differ on purpose: the car has a renderer and dirt, the sign has no renderer, and the
// bench has a renderer only.
std::string LevelScene(bool withManager) {
    return std::string(R"({"objects": [)") +
           (withManager ? R"({"name": "Manager", "components": [{"type": "GameManager"}]},)" : "") + R"(
  {"name": "Player", "position": [9, 9, 9], "children": [{"name": "Camera", "position": [0, 1.6, 0]}]},
  {"name": "Start", "position": [3, 0.5, -2], "euler": [0, 90, 0]},
  {"name": "Car", "components": [
    {"type": "MeshRenderer", "mesh": "meshes/car.glb", "material": "materials/demo_statue.json"},
    {"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_half.png"}]},
  {"name": "Bench", "components": [
    {"type": "MeshRenderer", "mesh": "meshes/bench.glb", "material": "materials/demo_statue.json"}]},
  {"name": "Sign"},
  {"name": "Level 1", "active": false, "components": [{"type": "Level", "dirtObjects": ["../Car", "../Sign", "../Bench"],
    "playerParentObj": "../Player", "playerPos": "../Start", "objectToBeCleanedAt_Level": 80}]}
]})";
}

class LevelTest : public ProgressFixture {
  protected:
    // Returns the component while its object is still inactive, so a test can look at the state
    // before the set-up has run.
    Level* LoadLevel(bool withManager = true) {
        LoadText(LevelScene(withManager));
        Step();
        return Get<Level>("Level 1");
    }
    Material& MaterialOf(const std::string& path) { return *Get<MeshRenderer>(path)->GetMaterial(); }
};

TEST_F(LevelTest, ActivatingALevelPlacesThePlayerStartsTheCountdownAndZeroesTheCompletion) {
    Level* level = LoadLevel();
    WasherGun::newPercentageHasBeenCleaned = 100;  // what the previous level left
    // Several frames with the level hidden show that loading the scene alone moves no player and
    // raises no flag.
    Step(3);
    EXPECT_EQ(Find("Player")->GetTransform().Position(), Vec3(9, 9, 9))
        << "nothing before the level is shown";
    EXPECT_FALSE(GameplaySettings::isTimeStart);

    Find("Level 1")->SetActive(true);
    Step();
    const Transform& player = Find("Player")->GetTransform();
    const Transform& start = Find("Start")->GetTransform();
    EXPECT_EQ(player.Position(), start.Position());
    EXPECT_NEAR(player.Euler().y, 90, 1e-3);
    EXPECT_TRUE(GameplaySettings::isTimeStart);
    EXPECT_EQ(WasherGun::newPercentageHasBeenCleaned, 0.0f);
    EXPECT_EQ(level->mgr.Get(), GameManager::Instance());
    // The list keeps one entry for each dirty object, in the scene's order. The sign's place holds
    // null instead of being dropped, so an index means the same object in both lists; whoever
    // walks the materials must skip nulls.
    ASSERT_EQ(level->materials.size(), 3u);
    EXPECT_EQ(level->materials[0], Get<ObjectDirt>("Car")->material) << "the instance the dirt shows through";
    EXPECT_EQ(level->materials[1], nullptr) << "no renderer, no entry";
    EXPECT_EQ(level->materials[2], Get<MeshRenderer>("Bench")->GetMaterial());
}

// The missing manager costs one error line; the player is still placed and the countdown flag
// still raised.
TEST_F(LevelTest, WithoutAGameManagerTheSetUpSaysSoAndCarriesOn) {
    LoadLevel(false);
    Find("Level 1")->SetActive(true);
    Step();
    EXPECT_EQ(LogCount(LogLevel::Error, "Instance not Loaded"), 1);
    EXPECT_EQ(Find("Player")->GetTransform().Position(), Vec3(3, 0.5f, -2));
    EXPECT_TRUE(GameplaySettings::isTimeStart);
}

TEST_F(LevelTest, TheEmissionFlashBrightensAfterATenthAndSettlesDimmerTwoSecondsLater) {
    Level* level = LoadLevel();
    Find("Level 1")->SetActive(true);
    Step();
    MaterialOf("Car").SetColor("_EmissionColor", {0.5f, 0.25f, 0, 1});
    // Scaling black would still change its alpha from 1 to 8, so the unchanged alpha at the end
    // proves that this material was skipped.
    MaterialOf("Bench").SetColor("_EmissionColor", {0, 0, 0, 1});  // nothing to scale: left alone
    level->GlowingDirtArea();
    // The checks fall at 0.05, 0.15, 2.05 and 2.25 s, on either side of the changes at 0.1 and 2.1
    // s. The flash multiplies the colour by 8, so 0.5 becomes 4 and alpha 8. The settled colour is
    // 1.2 times the starting one, not the bright one: 0.5 gives 0.6 and 0.25 gives 0.3.
    StepSeconds(0.05);
    EXPECT_EQ(MaterialOf("Car").GetColor("_EmissionColor"), (Color{0.5f, 0.25f, 0, 1}));
    StepSeconds(0.1);
    EXPECT_EQ(MaterialOf("Car").GetColor("_EmissionColor"), (Color{4, 2, 0, 8}));
    StepSeconds(1.9);
    EXPECT_EQ(MaterialOf("Car").GetColor("_EmissionColor"), (Color{4, 2, 0, 8}));
    StepSeconds(0.2);
    const Color settled = MaterialOf("Car").GetColor("_EmissionColor");
    EXPECT_FLOAT_EQ(settled.r, 0.6f);
    EXPECT_FLOAT_EQ(settled.g, 0.3f);
    EXPECT_FLOAT_EQ(settled.b, 0.0f);
    EXPECT_FLOAT_EQ(settled.a, 1.2f);
    EXPECT_EQ(MaterialOf("Bench").GetColor("_EmissionColor"), (Color{0, 0, 0, 1}));
    EXPECT_EQ(LogCount(LogLevel::Error, ""), 0);
}

TEST_F(LevelTest, ALevelWithoutItsPlayerOrStartPointIsRefusedAtLoad) {
    for (const std::string field : {"\"playerParentObj\": \"../Player\"", "\"playerPos\": \"../Start\""}) {
        std::string scene = LevelScene(true);
        // Keeps the key and swaps only its value for null, one field per pass, so each reference
        // is shown to be required by itself.
        scene.replace(scene.find(field), field.size(), field.substr(0, field.find(':')) + ": null");
        EXPECT_THAT(LoadError(scene), HasSubstr("must be set by the scene")) << field;
    }
}

}  // namespace
}  // namespace jw::test
