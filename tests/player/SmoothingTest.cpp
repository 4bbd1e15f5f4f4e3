// Critically damped smoothing on its own: a step input settles without overshoot in about four smooth
// times, a moving target is followed, and a step of no time changes nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Smoothing.hpp"

namespace jw {
namespace {

struct StepCase {
    const char* name;
    float smoothTime;
    float dt;
};

class SmoothingStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SmoothingStepTest, AStepInputSettlesWithoutOvershootInAboutFourSmoothTimes) {
    const StepCase c = GetParam();
    float value = 0, velocity = 0, previous = 0;
    const float target = 90;
    const int stepsToFour = static_cast<int>(4 * c.smoothTime / c.dt + 0.5f);
    for (int i = 1; i <= stepsToFour; ++i) {
        value = math::SmoothTowards(value, target, velocity, c.smoothTime, c.dt);
        ASSERT_LE(value, target) << "step " << i;
        ASSERT_GE(value, previous) << "step " << i;  // approaches monotonically
        previous = value;
        if (i == stepsToFour / 2) {
            // Halfway there in time it is still clearly short of the target.
            EXPECT_LT(value, 0.95f * target);
        }
    }
    EXPECT_GT(value, 0.99f * target);
}

INSTANTIATE_TEST_SUITE_P(Steps, SmoothingStepTest,
                         ::testing::Values(StepCase{"LookAt60Fps", 0.1f, 1.0f / 60},
                                           StepCase{"Slow", 1.0f, 1.0f / 60},
                                           StepCase{"CoarseSteps", 0.1f, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Smoothing, AStepLongerThanTheSmoothTimeStopsAtTheTarget) {
    for (float dt : {0.2f, 1.0f, 10.0f}) {
        float velocity = 0;
        const float v = math::SmoothTowards(0, 10, velocity, 0.05f, dt);
        EXPECT_LE(v, 10.0f) << dt;
        EXPECT_GT(v, 9.0f) << dt;
        EXPECT_GE(velocity, 0.0f) << dt;
    }
}

TEST(Smoothing, DownwardStepsMirrorUpwardOnes) {
    float up = 0, upVel = 0, down = 0, downVel = 0;
    for (int i = 0; i < 30; ++i) {
        up = math::SmoothTowards(up, 5, upVel, 0.2f, 1.0f / 60);
        down = math::SmoothTowards(down, -5, downVel, 0.2f, 1.0f / 60);
        ASSERT_FLOAT_EQ(up, -down);
        ASSERT_FLOAT_EQ(upVel, -downVel);
    }
}

TEST(Smoothing, AStepOfNoTimeChangesNothing) {
    float velocity = 7;
    EXPECT_EQ(math::SmoothTowards(3, 50, velocity, 0.1f, 0), 3);
    EXPECT_EQ(velocity, 7);
    EXPECT_EQ(math::SmoothTowards(3, 3, velocity, 0.1f, 0), 3);
    EXPECT_EQ(velocity, 7);
}

TEST(Smoothing, FollowsAMovingTargetWithASteadyLag) {
    // A target moving at 100 units per second: critically damped following lags by the speed times
    // the smooth time once it has caught up with the motion.
    float value = 0, velocity = 0, target = 0;
    const float dt = 1.0f / 60, smoothTime = 0.1f;
    for (int i = 0; i < 120; ++i) {
        target += 100 * dt;
        value = math::SmoothTowards(value, target, velocity, smoothTime, dt);
    }
    EXPECT_NEAR(target - value, 100 * smoothTime, 1.0f);
    EXPECT_NEAR(velocity, 100, 1.0f);
}

TEST(Smoothing, ATinySmoothTimeStillGivesAFiniteResult) {
    float velocity = 0;
    const float v = math::SmoothTowards(0, 1, velocity, 0, 1.0f / 60);
    EXPECT_NEAR(v, 1, 1e-3f);
    EXPECT_TRUE(std::isfinite(velocity));
}

}  // namespace
}  // namespace jw
