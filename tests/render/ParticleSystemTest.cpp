// ParticleSystem: emission at the rate while playing, none after Stop, particles living their lifetime,
// the spray leaving along the object's forward axis in world space, and particles ending at the reach
// they were given (where the surface in front of the emitter was when they left).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

class ParticleSystemTest : public test::EngineFixture {
  protected:
    // One emitter object "Spray" with the given component fields (JSON members).
    ParticleSystem& Load(const std::string& fields, const std::string& transform = "") {
        // Doubled braces come out as single ones and each plain {} is filled in. Both parts bring
        // their own comma, so either may be empty.
        LoadText(fmt::format(
            R"({{"objects": [{{"name": "Spray"{}, "components": [{{"type": "ParticleSystem"{}}}]}}]}})",
            transform.empty() ? "" : ", " + transform, fields.empty() ? "" : ", " + fields));
        return *Find("Spray")->Get<ParticleSystem>();
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndParticlesExpire) {
    ParticleSystem& ps = Load(R"("emissionRate": 30, "lifetime": 0.5)");
    EXPECT_TRUE(ps.IsPlaying()) << "plays on awake by default";
    // 30 per second for 0.25 s is 7.5 particles due. Only whole ones exist, hence the tolerance of
    // 1.
    StepSeconds(0.25);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 7.5, 1.0);
    // After a lifetime the count holds steady: as many expire as are born.
    StepSeconds(1.0);
    // The steady count is rate times lifetime: 30 x 0.5 = 15.
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 15.0, 1.0);
    for (const auto& p : ps.Particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheRestFadeOut) {
    ParticleSystem& ps = Load(R"("emissionRate": 60, "lifetime": 1, "startColor": [1, 1, 1, 1],
                                  "endColor": [1, 1, 1, 0])");
    StepSeconds(0.5);
    const size_t out = ps.Particles().size();
    // About 30 are due by now. The check makes sure the later loop has particles to look at.
    ASSERT_GT(out, 20u);
    ASSERT_TRUE(Registry::Main().Call(ps, "Stop").ok());
    EXPECT_FALSE(ps.IsPlaying());
    // Stopped is not yet finished: a system is finished only once its last particle has gone.
    EXPECT_FALSE(ps.IsFinished());
    StepSeconds(0.25);
    EXPECT_EQ(ps.Particles().size(), out) << "none born, none old enough to go";
    for (const auto& p : ps.Particles()) {
        EXPECT_NEAR(ps.ColorOf(p).a, 1.0f - p.age / p.lifetime, 1e-4f);
        // Even the youngest has aged 0.25 s of its 1 s since Stop, so alpha is at most about 0.75.
        EXPECT_LT(ps.ColorOf(p).a, 0.8f);
    }
    // Together with the 0.25 s above this makes 1.05 s since Stop, just past the lifetime of the
    // last particle born.
    StepSeconds(0.8);
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_TRUE(ps.IsFinished());
    ASSERT_TRUE(Registry::Main().Call(ps, "Play").ok());
    Step(10);
    EXPECT_FALSE(ps.Particles().empty());
}

TEST_F(ParticleSystemTest, WaitsForPlayWhenNotPlayingOnAwake) {
    ParticleSystem& ps = Load(R"("playOnAwake": false)");
    StepSeconds(1);
    EXPECT_TRUE(ps.Particles().empty());
    ps.Play();
    StepSeconds(1);
    // No rate or lifetime is given, so this count rests on the component's defaults.
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 10.0, 1.0);
}

TEST_F(ParticleSystemTest, AOneShotEmitsForItsDurationOnly) {
    ParticleSystem& ps = Load(R"("loop": false, "duration": 0.5, "emissionRate": 40, "lifetime": 5)");
    StepSeconds(2);
    EXPECT_FALSE(ps.IsPlaying());
    // 40 per second for 0.5 s gives 20. With a lifetime of 5 s none has expired after 2 s, so the
    // count is everything that was emitted.
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 20.0, 1.0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem& ps = Load(R"("emissionRate": 600, "lifetime": 10, "maxParticles": 25)");
    StepSeconds(1);
    // 600 come due and none expires within the second, so only the limit holds the count at 25.
    EXPECT_EQ(ps.Particles().size(), 25u);
}

TEST_F(ParticleSystemTest, HostileCountsAreRefusedAtLoadByName) {
    // Each pair is the component's fields and the field the error must name. In the first case
    // only the rate is at fault: a lifetime of 0 is allowed, as the next test loads one.
    const std::pair<const char*, const char*> cases[] = {
        {R"("emissionRate": 1e30, "lifetime": 0)", "emissionRate"},
        {R"("maxParticles": 2147483647)", "maxParticles"},
        {R"("maxParticles": -1)", "maxParticles"},
    };
    for (const auto& [fields, field] : cases) {
        SCOPED_TRACE(fields);
        const std::string error = LoadError(fmt::format(
            R"({{"objects": [{{"name": "Spray", "components": [{{"type": "ParticleSystem", {}}}]}}]}})",
            fields));
        EXPECT_NE(error.find(field), std::string::npos) << error;
        EXPECT_NE(error.find("outside the allowed"), std::string::npos) << error;
    }
}

TEST_F(ParticleSystemTest, TheLargestAllowedSettingsStayBounded) {
    // Each frame is due about 16 000 particles; none can live (lifetime 0), then all of them fit.
    ParticleSystem& none = Load(R"("emissionRate": 1000000, "lifetime": 0, "maxParticles": 100000)");
    StepSeconds(0.5);
    EXPECT_TRUE(none.Particles().empty());
    ParticleSystem& full = Load(R"("emissionRate": 1000000, "lifetime": 100, "maxParticles": 100000)");
    StepSeconds(0.5);
    // At about 16 667 due per frame the limit is reached in the sixth of some 30 frames, and the
    // count then stays exactly there.
    EXPECT_EQ(full.Particles().size(), 100000u);
}

TEST_F(ParticleSystemTest, SpraysAlongTheForwardAxisInWorldSpace) {
    // Turned 90 degrees right: forward is +x.
    ParticleSystem& ps =
        Load(R"("emissionRate": 120, "lifetime": 2, "startSpeed": 4, "spread": 10, "startSize": 0.3)",
             R"("position": [1, 2, 3], "euler": [0, 90, 0])");
    // At 120 per second, one frame of 1/60 s makes two due. They are still at the emitter's
    // position because a particle does not move in the frame it is born.
    Step(1);
    ASSERT_FALSE(ps.Particles().empty());
    for (const auto& p : ps.Particles()) EXPECT_NEAR(glm::distance(p.position, Vec3(1, 2, 3)), 0.0f, 1e-4f);
    StepSeconds(0.5);
    // `spread` is the largest angle from the forward axis, not the full width of the cone. A
    // smaller angle has a larger cosine, so each dot product must be at least cos 10°, about
    // 0.985.
    const float cosSpread = std::cos(10.0f * math::kDegToRad);
    for (const auto& p : ps.Particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-3f);
        EXPECT_GE(glm::dot(glm::normalize(p.velocity), Vec3(1, 0, 0)), cosSpread - 1e-4f);
        EXPECT_EQ(p.size, 0.3f);
    }
    // Particles already out stay where they are in the world when the emitter moves.
    const Vec3 before = ps.Particles().front().position;
    const Vec3 velocity = ps.Particles().front().velocity;
    Find("Spray")->GetTransform().Position({50, 0, 0});
    Step(1);
    // One frame at speed 4 is a move of about 0.067, while the emitter jumped by tens of units.
    // The front particle is still the same one, since none has reached its lifetime of 2 s.
    EXPECT_NEAR(glm::distance(ps.Particles().front().position, before + velocity / 60.0f), 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    // Sprayed straight along +z, so any fall comes from gravity alone.
    ParticleSystem& ps = Load(R"("emissionRate": 50, "lifetime": 3, "gravity": 9.8, "spread": 0)");
    StepSeconds(1);
    ASSERT_FALSE(ps.Particles().empty());
    // Holds for every particle whenever it was born, because each starts with no vertical speed
    // and gains 9.8 per second of its own age.
    for (const auto& p : ps.Particles()) EXPECT_NEAR(p.velocity.y, -9.8f * p.age, 1e-3f);
    // The front particle is the oldest, and in nearly 1 s it falls close to 4.9.
    EXPECT_LT(ps.Particles().front().position.y, -1.0f);
}

TEST_F(ParticleSystemTest, TheSameSeedSpraysTheSameParticles) {
    // Loads the scene again for each run, so the random sequence starts over from the seed.
    auto run = [&](int seed) {
        ParticleSystem& ps = Load(fmt::format(R"("emissionRate": 50, "spread": 30, "seed": {})", seed));
        StepSeconds(0.5);
        std::vector<Vec3> positions;
        for (const auto& p : ps.Particles()) positions.push_back(p.position);
        return positions;
    };
    const std::vector<Vec3> first = run(7);
    // Without this, two empty lists would pass as equal.
    ASSERT_GT(first.size(), 10u);
    // Compared exactly, with no tolerance: the same seed and the same steps must repeat every
    // position to the last bit.
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, HiddenSystemsStopAndClear) {
    ParticleSystem& ps = Load("");
    StepSeconds(0.5);
    ASSERT_FALSE(ps.Particles().empty());
    Find("Spray")->SetActive(false);
    // Checked with no step in between, so hiding the object clears the particles at once.
    EXPECT_TRUE(ps.Particles().empty());
    EXPECT_FALSE(ps.IsPlaying());
    Find("Spray")->SetActive(true);
    EXPECT_TRUE(ps.IsPlaying()) << "playOnAwake plays again when shown";
}

TEST_F(ParticleSystemTest, ParticlesEndAtTheReachTheyLeftWith) {
    ParticleSystem& ps = Load(R"("emissionRate": 200, "lifetime": 2, "startSpeed": 10, "spread": 0)");
    EXPECT_EQ(ps.reach, ParticleSystem::kUnlimitedReach) << "unlimited until someone knows better";
    // Set before the first step, so no particle leaves with the unlimited reach.
    ps.reach = 1.5f;
    // At speed 10 a particle covers 1.5 in 0.15 s, so many have ended by now, long before their
    // lifetime of 2 s.
    StepSeconds(0.5);
    ASSERT_FALSE(ps.Particles().empty());
    for (const auto& p : ps.Particles()) EXPECT_LT(glm::length(p.position - p.origin), 1.5f);
    // A surface farther off: new particles fly on, those already out keep the reach they left with.
    ps.reach = 4.0f;
    // In 0.35 s the new particles fly up to about 3.5, short of their reach of 4, while those
    // limited to 1.5 have all ended.
    StepSeconds(0.35);
    float farthest = 0;
    for (const auto& p : ps.Particles()) {
        farthest = std::max(farthest, glm::length(p.position - p.origin));
        EXPECT_LT(glm::length(p.position - p.origin), p.reach);
    }
    // More than 3 is possible only for particles that left with the new reach.
    EXPECT_GT(farthest, 3.0f);
}

}  // namespace
}  // namespace jw
