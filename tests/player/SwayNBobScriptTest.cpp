// The gun's sway, bob and shake: the idle circle, the clamps of the look sway, the walking offsets,
// and the jitter while the water runs.
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerFixture.hpp"
#include "player/SwayNBobScript.hpp"

namespace jw::test {
namespace {

// Drives a gun sway script through simulated frames and compares its public fields with the
// formulas worked out by hand. Load builds a scene with one object whose multipliers (2, 3, 4) and
// bob factor 6 come back as the constants in the expectations. Each test sets its input axes first
// and steps afterwards, because the fields read are those of the last frame. The object's
// transform follows its target at a limited rate, so formulas are mostly checked on the target
// fields and the transform only where the lag is known.
class SwayNBobScriptTest : public PlayerFixture {
  protected:
    // `follow` is the position and rotation rates: 60 per second at 60 frames makes the object sit
    // exactly on its target each frame, so the target can be read off the transform.
    SwayNBobScript& Load(float follow = 10, float followRot = 12) {
        LoadText(R"({"objects": [{"name": "Carrier", "components": [{"type": "SwayNBobScript",
            "multiplier": [2, 3, 4], "bobExaggeration": 6, "smooth": )" +
                 std::to_string(follow) + R"(, "smoothRot": )" + std::to_string(followRot) + "}]}]}");
        return *Get<SwayNBobScript>("Carrier");
    }
    Transform& Carrier() { return Find("Carrier")->GetTransform(); }
};

// With no walk input only the fixed part of the phase growth is left: 120 frames of 0.01 give 1.2,
// which also shows that the phase starts at 0.
TEST_F(SwayNBobScriptTest, StandingStillTheGunCirclesSlowlyAndNodsAtHalfStrength) {
    SwayNBobScript& s = Load();
    Step(120);
    // The phase grows by 0.01 per frame whatever the frame time.
    EXPECT_NEAR(s.speedCurve, 1.2f, 1e-4f);
    const Vec3 rest(std::cos(s.speedCurve) * 0.01f, std::sin(s.speedCurve) * 0.01f, 0);
    // The tolerance covers the lag behind a moving target. At rate 10 the object covers a sixth of
    // the gap each frame while the target moves about 0.0001, so it trails by roughly 0.0005.
    EXPECT_NEAR(glm::length(Carrier().LocalPosition() - rest), 0, 0.002f);
    // The x multiplier 2 scales a wave at twice the phase, and the last division by 2 is the half
    // strength used at rest.
    EXPECT_NEAR(s.bobEulerRotation.x, 2 * std::sin(2 * s.speedCurve) / 2, 1e-5f);
    EXPECT_EQ(s.bobEulerRotation.y, 0);
    EXPECT_EQ(s.bobEulerRotation.z, 0);
    EXPECT_FLOAT_EQ(s.curveSin(), std::sin(s.speedCurve));
    EXPECT_FLOAT_EQ(s.curveCos(), std::cos(s.speedCurve));
}

struct SwayCase {
    const char* name;
    Vec2 look;
    Vec3 swayPos;
    Vec3 swayEuler;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const SwayCase& c, std::ostream* os) {
    *os << c.name;
}

class SwayCaseTest : public SwayNBobScriptTest, public ::testing::WithParamInterface<SwayCase> {};

TEST_P(SwayCaseTest, LookMovementPushesTheGunTheOtherWayWithinItsLimits) {
    const SwayCase& c = GetParam();
    SwayNBobScript& s = Load();
    Axis("Mouse X", c.look.x);
    Axis("Mouse Y", c.look.y);
    Step();
    // Position sway is the look times -0.01, held to 0.06 either way: a look of 10 would give -0.1
    // and stops at -0.06.
    EXPECT_NEAR(glm::length(s.swayPos - c.swayPos), 0, 1e-6f);
    // Rotation sway is the look times -4, held to 5 either way. Vertical look turns x, horizontal
    // look turns both y and z, so a look of (1, 0) gives (0, -4, -4).
    EXPECT_NEAR(glm::length(s.swayEulerRot - c.swayEuler), 0, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Looks, SwayCaseTest,
                         ::testing::Values(SwayCase{"SmallRight", {1, 0}, {-0.01f, 0, 0}, {0, -4, -4}},
                                           SwayCase{"FarRightClamped", {10, 0}, {-0.06f, 0, 0}, {0, -5, -5}},
                                           SwayCase{"FarDownClamped", {0, -10}, {0, 0.06f, 0}, {5, 0, 0}},
                                           SwayCase{
                                               "Diagonal", {-0.5f, 0.5f}, {0.005f, -0.005f, 0}, {-2, 2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwayNBobScriptTest, WalkingForwardPullsTheGunBackAndDownAndSpeedsTheBob) {
    SwayNBobScript& s = Load();
    Axis("Vertical", 1);
    const float before = s.speedCurve;
    Step();
    // One frame of full forward walk adds 6/60 = 0.1 on top of the fixed 0.01, so the phase moves
    // by 0.11.
    EXPECT_NEAR(s.speedCurve - before, 1.0f / 60 * 1 * 6 + 0.01f, 1e-5f);
    EXPECT_FLOAT_EQ(s.bobPosition.z, -0.025f);
    // The expectations use the phase as it stands after the frame, so the script has to advance
    // the phase before it works out the offsets.
    EXPECT_NEAR(s.bobPosition.y, std::sin(s.speedCurve) * 0.01f - 0.025f, 1e-6f);
    EXPECT_NEAR(s.bobPosition.x, std::cos(s.speedCurve) * 0.01f, 1e-6f);
    EXPECT_NEAR(s.bobEulerRotation.x, 2 * std::sin(2 * s.speedCurve), 1e-5f);  // full strength
    EXPECT_NEAR(s.bobEulerRotation.y, 3 * std::cos(s.speedCurve), 1e-5f);
    EXPECT_EQ(s.bobEulerRotation.z, 0);  // no sideways walk, no roll
}

TEST_F(SwayNBobScriptTest, ADiagonalWalkIsNormalisedForTheOffsetsButNotForThePhase) {
    SwayNBobScript& s = Load();
    Axis("Horizontal", 1);
    Axis("Vertical", 1);
    const float before = s.speedCurve;
    Step();
    EXPECT_NEAR(s.walkInput.x, 0.70711f, 1e-4f);
    // The phase takes the two raw axes as 1 + 1 = 2, which gives 0.2 + 0.01 = 0.21 for the frame.
    // The normalised input would give less.
    EXPECT_NEAR(s.speedCurve - before, 1.0f / 60 * 2 * 6 + 0.01f, 1e-5f);
    EXPECT_NEAR(s.bobPosition.x, std::cos(s.speedCurve) * 0.01f - 0.70711f * 0.025f, 1e-5f);
    EXPECT_NEAR(s.bobEulerRotation.z, 4 * std::cos(s.speedCurve) * 0.70711f, 1e-4f);
}

TEST_F(SwayNBobScriptTest, TheShakeJittersTheTargetWithinItsMagnitudeAndAnewEachFrame) {
    SwayNBobScript& s = Load(60, 60);  // sit on the target every frame
    s.EnablingShake();
    Vec3 last(0);
    int changed = 0;
    float largest = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        // Since the object sits on its target, taking sway and bob away leaves the shake alone.
        const Vec3 offset = Carrier().LocalPosition() - (s.swayPos + s.bobPosition);
        ASSERT_LE(glm::length(offset), 0.02f + 1e-5f);
        largest = std::max(largest, glm::length(offset));
        const Quat calm = math::Euler(s.swayEulerRot) * math::Euler(s.bobEulerRotation);
        const float angle = glm::degrees(glm::angle(Carrier().LocalRotation() * glm::inverse(calm)));
        // The position jitter is bounded by its length, the rotation jitter by 0.02 on each axis,
        // so three axes together can reach 0.02 times the root of 3, about 0.035.
        ASSERT_LE(angle, 0.02f * std::sqrt(3.0f) + 1e-3f);
        // The first frame is compared with a zero offset, so it counts as a change too and the
        // total can reach 60.
        if (glm::length(offset - last) > 1e-6f) ++changed;
        last = offset;
    }
    EXPECT_GT(largest, 0.01f);
    EXPECT_EQ(changed, 60);
    s.DisblingShake();
    // At rate 60 a single frame closes the whole gap, so no trace of the last jitter may remain.
    Step();
    EXPECT_NEAR(glm::length(Carrier().LocalPosition() - (s.swayPos + s.bobPosition)), 0, 1e-6f);
}

TEST_F(SwayNBobScriptTest, AFrozenClockHoldsTheGunWhereItIs) {
    SwayNBobScript& s = Load();
    s.EnablingShake();
    Step(10);
    // With no time passing, the share of the gap covered per frame is zero, so even an active
    // shake must leave the transform exactly equal.
    Clock::Main().TimeScale(0);
    const Vec3 at = Carrier().LocalPosition();
    Step(10);
    EXPECT_EQ(Carrier().LocalPosition(), at);
}

}  // namespace
}  // namespace jw::test
