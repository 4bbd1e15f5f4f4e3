// The cleaning effects: the live mask view, the blink tint and the dissolve, frame by frame.
#include <gmock/gmock.h>

#include "CleaningFixture.hpp"
#include "core/DissolveController.hpp"
#include "core/ObjectBlinkScript.hpp"
#include "core/ObjectDirt.hpp"
#include "core/ObjectDirtVisualizer.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/RawImage.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;

// The load test below finds the reference fields by their exact text, spacing included. If one is
// respelled here but not there, find returns npos and replace throws.
constexpr const char* kScene = R"({"objects": [
  {"name": "Car", "components": [
    {"type": "MeshRenderer", "mesh": "meshes/uv_sphere.glb", "material": "materials/demo_dirty_car.json"},
    {"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_half.png"}]},
  {"name": "Preview", "components": [{"type": "RawImage"}]},
  {"name": "Viewer", "components": [{"type": "ObjectDirtVisualizer", "objectDirt": "../Car", "dirtMaskUI": "../Preview"}]},
  {"name": "Blinker", "components": [{"type": "ObjectBlinkScript", "tintSpeed": 2, "tintMat": "materials/demo_statue.json",
                                      "blinkColor": [1, 0, 0, 1]}]},
  {"name": "Dissolver", "components": [{"type": "DissolveController", "dissolveMaterial": "materials/demo_statue.json"}]}
]})";

// Loads the scene anew for each test and keeps plain pointers into it, which hold only as long as
// that scene stays loaded.
class EffectsTest : public CleaningFixture {
  protected:
    void SetUp() override {
        CleaningFixture::SetUp();
        LoadText(kScene);
        blink_ = Get<ObjectBlinkScript>("Blinker");
        dissolve_ = Get<DissolveController>("Dissolver");
        // Each effect gets a material of its own, so the shared asset is left alone.
        blink_->tintMat = std::make_shared<Material>("tint");
        dissolve_->dissolveMaterial = std::make_shared<Material>("dissolve");
    }
    // The event is only queued, so a Step has to follow before the effects can see it. The type is
    // written jw::Key because the method's own name hides it inside the class.
    void Key(jw::Key key, bool down) { Input::Main().QueueKey(key, down); }

    ObjectBlinkScript* blink_ = nullptr;
    DissolveController* dissolve_ = nullptr;
};

TEST_F(EffectsTest, TheViewerShowsTheLiveMaskAndSaysEveryFrameWhenItHasNone) {
    Step();
    auto* preview = Get<RawImage>("Preview");
    EXPECT_EQ(preview->texture, Get<ObjectDirt>("Car")->dirtMaskTexture);
    // The object lasts through the next frame, so the viewer still finds its mask there. Only the
    // three frames after that log the parameter error, while the lost target is reported once.
    Find("Car")->Destroy();
    Step();  // gone at the end of this frame
    const TexturePtr shown = preview->texture;
    Step(3);
    EXPECT_EQ(LogCount(LogLevel::Error, "Invalid Parameter."), 3);
    EXPECT_EQ(LogCount(LogLevel::Error, "ObjectDirtVisualizer.objectDirt: its target is gone"), 1);
    EXPECT_EQ(preview->texture, shown) << "the widget is left as it was";
}

TEST_F(EffectsTest, EffectsWithoutTheirReferencesAreRefusedAtLoad) {
    for (const std::string field : {"\"objectDirt\": \"../Car\"", "\"dirtMaskUI\": \"../Preview\"",
                                    "\"tintMat\": \"materials/demo_statue.json\"",
                                    "\"dissolveMaterial\": \"materials/demo_statue.json\""}) {
        std::string broken = kScene;
        // Keeps the text up to the colon, so the objectDirt entry becomes "objectDirt": null and
        // the rest of the scene stays valid.
        broken.replace(broken.find(field), field.size(), field.substr(0, field.find(':')) + ": null");
        EXPECT_THAT(LoadError(broken), HasSubstr("must be set by the scene")) << field;
    }
}

// At tintSpeed 2 and 60 frames a second each frame takes off 2/60. After 16 frames 0.467 is left,
// and after 30 the tint must be exactly 0.
TEST_F(EffectsTest, ABlinkStartsAtFullStrengthAndFadesLinearlyWhileVKeepsItFull) {
    Step();
    EXPECT_FLOAT_EQ(blink_->tintMat->GetFloat("_tintAmount"), 1 - 2.0f / 60) << "less the first frame's fade";
    EXPECT_EQ(blink_->tintMat->GetColor("_tintColor"), (Color{1, 0, 0, 1}));
    Step(15);
    EXPECT_NEAR(blink_->tintMat->GetFloat("_tintAmount"), 1 - 2.0f * 16 / 60, 1e-5);
    Step(14);
    EXPECT_EQ(blink_->tintMat->GetFloat("_tintAmount"), 0.0f) << "gone after half a second";

    Key(Key::V, true);
    Step(20);
    EXPECT_EQ(blink_->tintMat->GetFloat("_tintAmount"), 1.0f);
    Key(Key::V, false);
    // Two frames run after the release, yet only one fade of 2/60 is expected.
    Step(2);
    EXPECT_FLOAT_EQ(blink_->tintMat->GetFloat("_tintAmount"), 1 - 2.0f / 60);
}

TEST_F(EffectsTest, ADissolveRunsForOneSecondOnceStartedAndThenRests) {
    // Until a dissolve starts, the effect must not write its parameter to the material at all.
    Step(10);
    EXPECT_FALSE(dissolve_->isDissolving);
    EXPECT_FALSE(dissolve_->dissolveMaterial->HasParameter("_DissolveAmount"));
    dissolve_->StartDissolve();
    Step(30);
    EXPECT_NEAR(dissolve_->dissolveAmount, 0.5f, 1e-5);
    // Had this call started over, the next frame would give 1/60 instead of 31/60.
    dissolve_->StartDissolve();  // a running dissolve carries on
    Step();
    EXPECT_NEAR(dissolve_->dissolveAmount, 31.0f / 60, 1e-5);
    EXPECT_NEAR(dissolve_->dissolveMaterial->GetFloat("_DissolveAmount"), 31.0f / 60, 1e-5);
    // Sixty frame times of 1/60 s add up to a hair under 1 in single precision: the 61st frame ends it.
    Step(29);
    EXPECT_TRUE(dissolve_->isDissolving);
    Step();
    EXPECT_FALSE(dissolve_->isDissolving) << "done after one second";
    // The script's own amount goes back to 0 for the next run, but that 0 must not reach the
    // material, or the dissolved object would show again.
    EXPECT_EQ(dissolve_->dissolveAmount, 0.0f);
    EXPECT_GE(dissolve_->dissolveMaterial->GetFloat("_DissolveAmount"), 1.0f)
        << "the shader keeps the last value";

    Key(Key::Z, true);
    Step();
    Key(Key::Z, false);
    EXPECT_TRUE(dissolve_->isDissolving) << "the Z key starts one too";
    // 1/60 shows that the new run began from 0 and that the frame which saw the key already
    // counts.
    EXPECT_NEAR(dissolve_->dissolveAmount, 1.0f / 60, 1e-6);
}

TEST_F(EffectsTest, ATimeScaleOfZeroHoldsTheDissolveAndTheBlink) {
    // One frame runs first so that the tint is already below full strength; a fade or a restart
    // during the pause would then both show.
    Step();
    Clock::Main().TimeScale(0);
    dissolve_->StartDissolve();
    const float tint = blink_->tintAmount;
    Step(120);
    EXPECT_TRUE(dissolve_->isDissolving);
    // Starting needs no time to pass, so the dissolve is running but has not advanced after 120
    // frames.
    EXPECT_EQ(dissolve_->dissolveAmount, 0.0f);
    EXPECT_EQ(blink_->tintAmount, tint);
}

}  // namespace
}  // namespace jw::test
