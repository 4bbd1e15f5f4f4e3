// The jet lined up with the view, with the real physics world of the aiming ranges: the gun's rays
// start level with the eye inside the player's reach of safety, meet the crosshair at the working
// distance (also with the nozzle turned), keep cleaning when the nozzle pokes through a wall the
// player stands against, and the sounds follow the water: a gritty loop on dirt, silence with the
// pressure off, one chime when the object snaps clean.
#include <gtest/gtest.h>

#include "core/JetAim.hpp"
#include "core/JetSounds.hpp"
#include "core/ObjectDirt.hpp"
#include "core/WasherGun.hpp"
#include "platform/audio/AudioSource.hpp"
#include "player/MobileInput.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

// The player's body keeps walls this far from the eye's vertical line (its capsule's radius).
constexpr float kBodyRadius = 0.35f;

class JetAimTest : public EngineFixture {
  protected:
    void Load(const std::string& scene) {
        ASSERT_TRUE(Engine::Main().LoadNow(scene).ok());
        Step(2);
        gun = Get<WasherGun>("Player/Eye/Gun");
        aim = Get<JetAim>("Player/Eye/Gun");
        eye = Find("Player/Eye");
        wall = Get<ObjectDirt>("Range/Wall");
    }
    Vec3 Crosshair(float distance) const {
        return eye->GetTransform().Position() + eye->GetTransform().Forward() * distance;
    }

    WasherGun* gun = nullptr;
    JetAim* aim = nullptr;
    SceneObject* eye = nullptr;
    ObjectDirt* wall = nullptr;
};

TEST_F(JetAimTest, RaysStartBesideTheEyeAndCleanWhereverTheWallStands) {
    struct Case {
        const char* scene;
        float wallDistance;
    };
    for (const Case& c : {Case{"aim_test_spraying", 4.0f}, Case{"aim_test_against_wall", 0.55f}}) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        const Vec3 eyeAt = eye->GetTransform().Position();
        const Vec3 from = gun->shootOrigin->GetTransform().Position();
        EXPECT_LT(glm::length(Vec2(from.x - eyeAt.x, from.z - eyeAt.z)), kBodyRadius)
            << "the rays start inside the player's body";
        EXPECT_LT(from.z, c.wallDistance) << "on the near side of the wall";
        if (c.wallDistance < 0.85f) {
            EXPECT_GT(gun->nozzle->GetTransform().Position().z, c.wallDistance)
                << "the nozzle reaches through it";
        }
        ASSERT_TRUE(aim->MiddleHit().has_value());
        EXPECT_EQ(aim->MiddleHit()->collider->Object(), wall->Object());
        EXPECT_TRUE(aim->DirtInReach());
        const float before = wall->dirtAmount;
        StepSeconds(0.5);
        EXPECT_LT(wall->dirtAmount, before) << "the spray cleans the wall";
    }
}

TEST_F(JetAimTest, TheMiddleRayMeetsTheCrosshairAtTheWorkingDistanceWithTheNozzleTurnedEitherWay) {
    Load("aim_test_spraying");
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(aim->MiddleHit().has_value());
        EXPECT_LT(glm::length(aim->MiddleHit()->point - Crosshair(aim->workingDistance)), 0.01f);
        EXPECT_LT(glm::length(aim->JetEnd() - aim->MiddleHit()->point), 0.001f) << "the jet ends at the hit";
        // The fan keeps its authored spread, turned with the nozzle: ±0.06 per metre across it.
        const Vec3 first = gun->rayHits.front()->GetTransform().Position();
        const Vec3 last = gun->rayHits.back()->GetTransform().Position();
        const Vec3 from = gun->shootOrigin->GetTransform().Position();
        const float spread = glm::length(last - first) / glm::length(Crosshair(aim->workingDistance) - from);
        EXPECT_NEAR(spread, 0.12f, 0.005f);
        const Vec3 across = glm::normalize(last - first);
        EXPECT_NEAR(std::abs(turn == 0 ? across.x : across.y), 1.0f, 0.05f)
            << "the fan lies across the nozzle";
        gun->RotateNozzle(true);
        Step();
    }
}

TEST_F(JetAimTest, OutOfReachTheSightStaysPlainAndTheJetStopsAtTheGunsReach) {
    Load("aim_test_spraying");
    gun->raycastDistance = 3.0f;
    Step();
    EXPECT_FALSE(aim->MiddleHit().has_value());
    EXPECT_FALSE(aim->DirtInReach());
    const Vec3 from = gun->shootOrigin->GetTransform().Position();
    EXPECT_NEAR(glm::length(aim->JetEnd() - from), 3.0f, 0.001f);
}

TEST_F(JetAimTest, SoundsFollowTheWaterAndTheChimeRingsOnceWhenTheObjectSnapsClean) {
    Load("aim_test_spraying");
    auto* sounds = Get<JetSounds>("Player/Eye/Gun");
    AudioSource* hiss = Get<AudioSource>("Player/Eye/Gun/Hiss");
    AudioSource* chime = Get<AudioSource>("Player/Eye/Gun/Chime");
    StepSeconds(0.3);
    EXPECT_TRUE(hiss->IsPlaying());
    EXPECT_EQ(hiss->clip, sounds->scourClip) << "on dirt the water scours";
    EXPECT_FALSE(chime->IsPlaying());

    wall->ClearAllDirt();
    Step(2);
    EXPECT_TRUE(chime->IsPlaying()) << "the object snapped clean";
    EXPECT_EQ(hiss->clip, sounds->hissClip) << "on a clean surface the water only hisses";
    chime->Stop();
    Step(10);
    EXPECT_FALSE(chime->IsPlaying()) << "once per snap";

    MobileInput::Instance()->IsPressureOn(false);
    Step(2);
    EXPECT_FALSE(hiss->IsPlaying());
}

}  // namespace
}  // namespace jw::test
