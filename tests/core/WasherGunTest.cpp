// The washer gun in a scene with real colliders: the completion value it publishes, the progress
// update's rounding and single clear, which rays clean what, the jet, the tank, the nozzle, and how it
// copes with references that are missing.
#include <gmock/gmock.h>

#include "CleaningFixture.hpp"
#include "GunScene.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "player/MobileInput.hpp"
#include "progress/Level.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;

// Each test loads a gun scene, drives it through the input component or by planting values on the
// gun, the tank and the dirt counters, steps a number of frames, and then reads back masks, labels
// and static values. The published percentages are static members of WasherGun and not part of a
// gun object, so tests that plant one do so after Load. The first frame has to run before a mask
// is read, because the dirt surfaces set up their private copies in it.
class WasherGunTest : public CleaningFixture {
  protected:
    // The frame is stepped before the pointers are taken, so callers get components that are
    // already set up. The pointers belong to the scene loaded last, and a test that loads inside a
    // loop must use the refreshed ones in each pass.
    void Load(const GunSceneOptions& options = {}) {
        LoadText(GunScene(options));
        Step();
        gun_ = Get<WasherGun>("Player/Gun");
        input_ = Get<MobileInput>("Input");
        ball_ = Get<ObjectDirt>("Ball");
        board_ = Get<ObjectDirt>("Board");
    }
    // The component type is written jw::Text because plain Text names this method inside the
    // class.
    std::string Text(const std::string& path) { return Get<jw::Text>(path)->text; }
    // The ball's mask texel that a ray straight along +z hits: u = 0.25, v = 0.5 of a 256 mask.
    uint8_t BallHitGreen() { return TexelAt(*ball_->dirtMaskTexture, 64, 128).g; }

    WasherGun* gun_ = nullptr;
    MobileInput* input_ = nullptr;
    ObjectDirt* ball_ = nullptr;
    ObjectDirt* board_ = nullptr;
};

// The expected value is cleaned / goal x 100, at most 100: 57 over a goal of 80 gives 71.25. A
// goal above 100 can't be reached, so 100 over 150 stays at 66.67. A goal of 0 would divide by
// zero and has its own outcome: 0 with nothing cleaned, 100 as soon as something is.
TEST_F(WasherGunTest, CompletionValueIsTheCleanedPercentageOverTheGoalCappedAt100) {
    struct Case {
        float goal, cleaned, completion;
        const char* label;
    };
    const Case cases[] = {
        {80, 57, 71.25f, "71%"}, {80, 80, 100, "100%"},   {80, 100, 100, "100%"},
        {100, 57, 57, "57%"},    {100, 100, 100, "100%"}, {150, 100, 66.666664f, "67%"},
        {125, 100, 80, "80%"},   {0, 0, 0, "0%"},         {0, 12, 100, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "goal " << c.goal << ", cleaned " << c.cleaned);
        Load({.goal = c.goal});
        // Pressure stays off in this test, so the planted percentage is what the completion is
        // worked out from.
        WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = c.cleaned;
        Step(2);
        EXPECT_EQ(gun_->objectToBeCleanedAt, c.goal);
        EXPECT_FLOAT_EQ(WasherGun::newPercentageHasBeenCleaned, c.completion);
        // The label shows whole percents while the bar takes the unrounded value as a fraction:
        // 71.25 reads "71%" but fills 0.7125.
        EXPECT_EQ(Text("Hud/Percent"), c.label);
        EXPECT_FLOAT_EQ(Get<Image>("Hud/Bar")->fillAmount, c.completion / 100);
    }
}

// The goal is 80: any practically clean object completes the level.
TEST_F(WasherGunTest, ProgressRoundsHalvesToEvenAndClearsOnlyTheFirstPracticallyCleanObject) {
    Load();
    // Sets only the counter and leaves the mask's texels alone. The two then disagree on purpose,
    // so a texel that is still green 255 afterwards proves that no clear took place.
    const auto shareOf = [](ObjectDirt& d, float left) {
        d.dirtAmount = left;
        return d.GetDirtAmount() * 100.0f;
    };
    gun_->objectDirt = ball_;
    ASSERT_EQ(shareOf(*ball_, 983.04f), 98.5f);  // 1.5 % of the 65536 dirt of a full mask left
    // Six frames of 1/60 s make a tenth of a second, enough for a progress update to see the new
    // counter.
    Step(6);
    EXPECT_EQ(gun_->dirtAmountPercentage, 98.0f);
    EXPECT_EQ(WasherGun::totalObjectPercentgeHasBeenCleanedTextValue, 98.0f);
    EXPECT_EQ(Text("Hud/GunPercent"), "98%");
    EXPECT_FALSE(gun_->allDirtCleaned);
    EXPECT_EQ(BallHitGreen(), 255);

    // 917.504 / 65536 is 0.014, so 98.6 % is clean. Plain rounding would give 99, yet the object
    // is expected to show 100 and to be cleared, whereas the tie at 98.5 went down to the even 98
    // and left the mask as it was.
    ASSERT_NEAR(shareOf(*ball_, 917.504f), 98.6f, 1e-4);
    Step(6);
    EXPECT_EQ(gun_->dirtAmountPercentage, 100.0f);
    EXPECT_EQ(Text("Hud/GunPercent"), "100%");
    EXPECT_TRUE(gun_->allDirtCleaned);
    EXPECT_EQ(ball_->dirtAmount, 0.0f);
    EXPECT_EQ(ball_->dirtMaskTexture->RgbaBytes(), std::vector<uint8_t>(256 * 256 * 4, 0));
    // Still practically clean, with a dirty texel: a second clear would wipe it.
    SetTexel(*ball_->dirtMaskTexture, 3, 3, {0, 255, 0, 255});
    // 300 of 65536 is under half a percent, so the cleaned share snaps to 1. The 30 frames that
    // follow give the update several chances to clear again.
    shareOf(*ball_, 300.0f);
    Step(30);
    EXPECT_EQ(TexelAt(*ball_->dirtMaskTexture, 3, 3).g, 255) << "cleared once only";
    EXPECT_EQ(ball_->dirtAmount, 300.0f);
    EXPECT_EQ(WasherGun::newPercentageHasBeenCleaned, 100.0f);

    // The single clear belongs to the gun, not to each object: the board gets the displayed 100
    // but keeps its counter and its texels.
    gun_->objectDirt = board_;
    shareOf(*board_, 300.0f);
    Step(6);
    EXPECT_EQ(gun_->dirtAmountPercentage, 100.0f);
    EXPECT_EQ(board_->dirtAmount, 300.0f) << "a second object is shown as clean but not cleared";
    EXPECT_EQ(TexelAt(*board_->dirtMaskTexture, 10, 10).g, 255);
}

TEST_F(WasherGunTest, RaysStampWhereTheyHitSpheresAndMeshes) {
    Load({.rayHits = R"(["Points/Ball", "Points/Board"])"});
    input_->isPressureOn = true;
    Step(7);  // one ray pass, a tenth of a second after the one at enabling
    EXPECT_EQ(BallHitGreen(), 230) << "the default opacity takes a full texel to 0.9, as a byte 230";
    // The brush is 16 texels wide, so its disc reaches 8 texels from the hit at row 128; row 137
    // is 9 away.
    EXPECT_EQ(TexelAt(*ball_->dirtMaskTexture, 64, 137).g, 255) << "outside the brush's disc";
    // The board is hit 0.2 up from its centre: uv (0.5, 0.7).
    EXPECT_EQ(TexelAt(*board_->dirtMaskTexture, 128, 179).g, 230);
    EXPECT_EQ(gun_->objectDirt.Get(), board_) << "the object hit last";
    Step(6);
    EXPECT_EQ(BallHitGreen(), 207) << "a second pass cleans it once more, and no further";
    Step(6);
    // 207 / 255 is about 0.81, below the 0.9 a texel must exceed to be cleaned, so the third pass
    // leaves it alone.
    EXPECT_EQ(BallHitGreen(), 207);
    // The board, hit last, is not even half a percent clean.
    EXPECT_EQ(WasherGun::totalObjectPercentgeHasBeenCleanedTextValue, 0.0f);
    EXPECT_EQ(Text("Hud/GunPercent"), "0%");
}

// The points: the ball, then somewhere that is not dirty. The ground forgets the ball; a ray that hits
// nothing does not.
TEST_F(WasherGunTest, ARayEndingOnTheGroundForgetsTheCurrentObjectAndTheValuesStay) {
    struct Case {
        const char* last;
        bool forgets;
    };
    // The ball comes first in the list of rays, so the second ray decides which object is current
    // at the end of a pass.
    for (const Case& c : {Case{"Ground", true}, Case{"Sky", false}}) {
        SCOPED_TRACE(c.last);
        Load({.rayHits = fmt::format(R"(["Points/Ball", "Points/{}"])", c.last)});
        // A planted 42 shows whether the progress update wrote the value: it survives when there
        // is no current object and is replaced by the ball's percentage when there is one.
        WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 42;
        input_->isPressureOn = true;
        StepSeconds(1);
        EXPECT_LT(BallHitGreen(), 255) << "the ball's ray still cleans";
        EXPECT_EQ(gun_->objectDirt.Get() == nullptr, c.forgets);
        if (c.forgets) {
            EXPECT_EQ(WasherGun::totalObjectPercentgeHasBeenCleanedTextValue, 42.0f);
            EXPECT_EQ(Text("Hud/GunPercent"), "-");
        } else {
            EXPECT_EQ(WasherGun::totalObjectPercentgeHasBeenCleanedTextValue, gun_->dirtAmountPercentage);
            EXPECT_EQ(Text("Hud/GunPercent"), fmt::format("{}%", gun_->dirtAmountPercentage));
        }
    }
}

TEST_F(WasherGunTest, NoRaysAreCastOnceTheTankIsDownToAHundredthButTheJetStaysOn) {
    struct Case {
        float level;
        bool cleans;
    };
    // The limit is inclusive: a level of exactly 0.01 already stops the rays, as does anything
    // lower, while 0.02 still cleans.
    for (const Case& c : {Case{0.01f, false}, Case{0.005f, false}, Case{0.02f, true}}) {
        SCOPED_TRACE(c.level);
        Load();
        // At the usual hundredth of a tank per second, the 0.02 case would sink to the limit
        // within the one second simulated below.
        gun_->waterDecreaseRate = 0;  // hold the tank where it is
        Get<WaterUsage>("Water")->currentWaterLevel = c.level;
        input_->isPressureOn = true;
        StepSeconds(1);
        EXPECT_EQ(BallHitGreen() < 255, c.cleans);
        EXPECT_EQ(Find("Hud/AdPanel")->ActiveSelf(), !c.cleans) << "the refill offer";
        EXPECT_TRUE(gun_->isPlayParticle);
        EXPECT_TRUE(Find("Player/Gun/Jet")->ActiveSelf());
    }
}

TEST_F(WasherGunTest, JetAndSprayFollowThePressureAndTheTankDrainsWhileSpraying) {
    Load();
    auto* spray = Get<ParticleSystem>("Player/Gun/Jet");
    auto* tank = Get<WaterUsage>("Water");
    input_->isPressureOn = true;
    Step();
    EXPECT_TRUE(gun_->isPlayParticle);
    EXPECT_TRUE(Find("Player/Gun/Jet")->ActiveSelf());
    EXPECT_TRUE(spray->IsPlaying());
    // With the frame above this makes 60 frames, one second of spraying, hence 1 - 0.01 = 0.99.
    Step(59);
    EXPECT_NEAR(tank->currentWaterLevel, 0.99f, 1e-5) << "a hundredth of the tank per second";
    EXPECT_EQ(Text("Hud/TankLabel"), "99%");

    input_->isPressureOn = false;
    Step();
    EXPECT_FALSE(gun_->isPlayParticle);
    EXPECT_FALSE(Find("Player/Gun/Jet")->ActiveSelf());
    EXPECT_FALSE(spray->IsPlaying());
    // Read after the frame that switched the jet off, so the exact comparison below covers only
    // frames without pressure.
    const float left = tank->currentWaterLevel;
    Step(30);
    EXPECT_EQ(tank->currentWaterLevel, left);
}

TEST_F(WasherGunTest, EachRotatePressTurnsTheNozzleAQuarterTurnWhileTheGunIsEnabled) {
    Load();
    Transform& nozzle = Find("Player/Gun/Nozzle")->GetTransform();
    // No frame is stepped between a press and the reading of the angle: the nozzle has to turn
    // within the call itself.
    input_->RotatePointerDown();
    EXPECT_NEAR(nozzle.LocalEuler().z, 90, 1e-3);
    input_->RotatePointerDown();
    EXPECT_NEAR(nozzle.LocalEuler().z, 180, 1e-3);
    gun_->RotateNozzle(false);
    EXPECT_NEAR(nozzle.LocalEuler().z, 180, 1e-3);
    EXPECT_EQ(gun_->brushSize, Vec2(16, 16));

    Find("Player/Gun")->SetActive(false);
    input_->RotatePointerDown();
    EXPECT_NEAR(nozzle.LocalEuler().z, 180, 1e-3) << "a disabled gun has left the rotate button";
    Find("Player/Gun")->SetActive(true);
    // A single quarter turn from 180 to 270 also shows that enabling the gun again hooks it to the
    // button just once; a double hook would turn it by 180.
    input_->RotatePointerDown();
    EXPECT_NEAR(nozzle.LocalEuler().z, 270, 1e-3);
}

// Where longitude has no value (the poles, the origin) the mapping is exact only for points given
// exactly; so those are checked on a moved and scaled sphere, the rest on a turned one as well.
TEST_F(WasherGunTest, SphereMappingIsLongitudeAndLatitudeInTheCollidersOwnSpace) {
    Load();
    Transform& ball = Find("Ball")->GetTransform();
    const auto& sphere = *Get<SphereCollider>("Ball");
    struct Case {
        const char* name;
        Vec3 local;
        Vec2 uv;
    };
    // Takes a local point out to world space and expects the mapping to undo the transform, so the
    // collider's position, scale and rotation must not affect the result.
    const auto check = [&](const Case& c, float tolerance) {
        const Vec2 uv = WasherGun::SphereTextureCoord(ball.PointToWorld(c.local), sphere);
        EXPECT_NEAR(uv.x, c.uv.x, tolerance) << c.name;
        EXPECT_NEAR(uv.y, c.uv.y, tolerance) << c.name;
    };
    // At scale 2 the pole lies 1 unit from the centre in the world but still 0.5 in local space,
    // so v must still come out as 1.
    ball.LocalScale({2, 2, 2});
    for (const Case& c :
         {Case{"pole, along the local up axis", {0, 0.5f, 0}, {0.5f, 1}},
          Case{"the object's origin", {0, 0, 0}, {0.5f, 0.5f}}, Case{"south pole", {0, -0.5f, 0}, {0.5f, 0}}})
        check(c, 0);
    ball.Euler({30, 60, 10});
    // A quarter turn of longitude moves u by 0.25: -z gives 0.25, +x 0.5 and +z 0.75. Close to the
    // pole, an offset of just 0.0001 towards -z is enough to fix u at 0.25, while v differs from 1
    // by far less than the tolerance. The -z side is also where the ball is hit by a ray along +z.
    for (const Case& c :
         {Case{"local +x", {0.5f, 0, 0}, {0.5f, 0.5f}}, Case{"local -z", {0, 0, -0.5f}, {0.25f, 0.5f}},
          Case{"local +z", {0, 0, 0.5f}, {0.75f, 0.5f}},
          Case{"near the pole", {0, 0.5f, -0.0001f}, {0.25f, 1}}})
        check(c, 2e-3f);
}

TEST_F(WasherGunTest, WithoutALevelItSaysSoEveryFrameAndANothingCleanedGoalOfZeroIsNotComplete) {
    Load({.withLevel = false});
    // Load has already run a frame, which may have logged the error, so only the lines added after
    // this point are counted.
    const int before = LogCount(LogLevel::Error, "Level not Loaded.");
    Step(5);
    EXPECT_EQ(LogCount(LogLevel::Error, "Level not Loaded.") - before, 5);
    EXPECT_EQ(gun_->objectToBeCleanedAt, 0.0f);
    EXPECT_EQ(WasherGun::newPercentageHasBeenCleaned, 0.0f);
    EXPECT_EQ(Text("Hud/Percent"), "0%");
}

TEST_F(WasherGunTest, AReferenceDestroyedAtRunTimeIsReportedOnceAndItsStepSkipped) {
    Load();
    Find("Hud/Percent")->Destroy();
    Find("Player/Gun/Jet")->Destroy();
    Step();
    input_->isPressureOn = true;
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 40;
    Step(10);
    EXPECT_EQ(
        LogCount(LogLevel::Error, "WasherGun.gameplayUi.objectPercentgeToBeCleanedText: its target is gone"),
        1);
    EXPECT_EQ(LogCount(LogLevel::Error, "WasherGun.waterLaser_Obj: its target is gone"), 1);
    EXPECT_EQ(LogCount(LogLevel::Error, "WasherGun._particleSystem: its target is gone"), 1);
    // 40 cleaned over the goal of 80 is 50, worked out although the label that would show it is
    // gone.
    EXPECT_FLOAT_EQ(WasherGun::newPercentageHasBeenCleaned, 50) << "the rest of the frame still runs";
    EXPECT_LT(Get<WaterUsage>("Water")->currentWaterLevel, 1.0f);
}

TEST_F(WasherGunTest, ASceneThatLeavesARequiredFieldEmptyIsRefusedNamingIt) {
    const std::string scene = GunScene();
    for (const std::string field : {"dirtBrush", "shootOrigin", "gameplayUi", "nozzle", "_particleSystem"}) {
        std::string broken = scene;
        const std::string key = "\"" + field + "\": ";
        const size_t at = broken.find(key);
        // If the key were absent, the offset computed from npos would wrap around and the
        // replacement would damage some other part of the text.
        ASSERT_NE(at, std::string::npos) << field;
        const size_t value = at + key.size();
        // Replaces the quoted string, both quotes included, with null. The length runs from the
        // opening quote to one past the next quote, so the value must be a plain string that
        // starts right after the key's single space. Only the key's first occurrence in the scene
        // is changed.
        broken.replace(value, broken.find('"', value + 1) + 1 - value, "null");
        EXPECT_THAT(LoadError(broken), HasSubstr("Player/Gun: WasherGun." + field + " must be set")) << field;
    }
}

}  // namespace
}  // namespace jw::test
