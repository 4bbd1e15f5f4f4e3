// The character mover against the real collision world: walls, steps, slopes and ground, at the frame
// times a game runs at.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestMeshes.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/CharacterMover.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

// The default capsule (height 2, radius 0.5, skin 0.08) standing on y = 0 has its centre here.
constexpr float kStandY = 1.08f;

enum class Ground { Box, Mesh };

class CharacterMoverTest : public test::EngineFixture {
  protected:
    // A 40 x 40 m floor with its top at y = 0, the player above its centre, and `extra` objects.
    CharacterMover& Load(Ground ground, const std::string& extra = "", Vec3 start = {0, kStandY, 0}) {
        const std::string floor =
            ground == Ground::Box
                ? R"({"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})"
                : R"({"name": "Floor", "components": [{"type": "MeshCollider"}]})";
        LoadText(fmt::format(R"({{"objects": [{}, {{"name": "Player", "position": [{}, {}, {}],
            "components": [{{"type": "CharacterMover"}}]}}{}{}]}})",
                             floor, start.x, start.y, start.z, extra.empty() ? "" : ",", extra));
        if (ground == Ground::Mesh) Find("Floor")->Get<MeshCollider>()->mesh = test::MakeFlatGrid(40, 40);
        return *Find("Player")->Get<CharacterMover>();
    }
    Vec3 PlayerAt() { return Find("Player")->GetTransform().Position(); }
    // Moves at `velocity` (m/s) for `seconds`, one Move per frame, calling `check` after each.
    template <typename Check>
    void Walk(CharacterMover& mover, Vec3 velocity, double seconds, double dt, Check check) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            mover.Move(velocity * static_cast<float>(dt));
            Step(1, dt);
            check(i);
        }
    }
};

struct WallCase {
    double dt;
    bool meshWall;
};

TEST_F(CharacterMoverTest, WalkingIntoAWallSlidesAlongItAndNeverThrough) {
    // The wall's face is the plane x = 2; the mover walks at 45 degrees into it for three seconds.
    const char* boxWall =
        R"({"name": "Wall", "position": [2.5, 1.5, 0], "components": [{"type": "BoxCollider", "size": [1, 3, 40]}]})";
    // A one-sided sheet with no thickness: a quad turned to face -x, 40 m long and 3 m high.
    const char* meshWall =
        R"({"name": "Wall", "position": [2, 1.5, 0], "euler": [0, 90, 0], "scale": [40, 3, 1], "components": [{"type": "MeshCollider"}]})";
    const WallCase cases[] = {{1.0 / 240, false}, {1.0 / 60, false}, {1.0 / 30, false}, {1.0 / 10, false},
                              {1.0 / 240, true},  {1.0 / 60, true},  {1.0 / 10, true}};
    for (const WallCase& c : cases) {
        SCOPED_TRACE(fmt::format("dt 1/{:.0f}, {} wall", 1 / c.dt, c.meshWall ? "mesh" : "box"));
        CharacterMover& mover = Load(Ground::Box, c.meshWall ? meshWall : boxWall, {0, kStandY, -6});
        if (c.meshWall) Find("Wall")->Get<MeshCollider>()->mesh = test::MakeQuad();
        float deepest = -10;
        Walk(mover, {3, -2, 3}, 3.0, c.dt, [&](int) { deepest = std::max(deepest, PlayerAt().x + 0.5f); });
        EXPECT_LE(deepest, 2.0f) << "the capsule went into the wall";
        const Vec3 end = PlayerAt();
        EXPECT_GT(end.x, 2.0f - 0.5f - 0.2f) << "it should have reached the wall";
        // Sliding keeps the whole of the speed along the wall: 9 m in three seconds.
        EXPECT_NEAR(end.z, -6 + 9, 0.1f);
        EXPECT_NEAR(end.y, kStandY, 0.02f);
        EXPECT_TRUE(mover.IsGrounded());
        TearDown();
        SetUp();
    }
}

struct StepCase {
    float height;
    double dt;
    bool climbs;
};

TEST_F(CharacterMoverTest, ClimbsStepsUpToTheStepOffsetAndNoHigher) {
    // A block from x = 2 to x = 12 of the given height; the mover walks at it along +x.
    const StepCase cases[] = {{0.1f, 1.0 / 60, true},   {0.25f, 1.0 / 240, true}, {0.25f, 1.0 / 60, true},
                              {0.25f, 1.0 / 10, true},  {0.29f, 1.0 / 60, true},  {0.29f, 1.0 / 240, true},
                              {0.35f, 1.0 / 60, false}, {0.5f, 1.0 / 60, false},  {0.5f, 1.0 / 10, false},
                              {1.0f, 1.0 / 60, false}};
    for (const StepCase& c : cases) {
        SCOPED_TRACE(fmt::format("step {} m at dt 1/{:.0f}", c.height, 1 / c.dt));
        CharacterMover& mover = Load(Ground::Box, fmt::format(R"({{"name": "Block", "position": [7, {}, 0],
                "components": [{{"type": "BoxCollider", "size": [10, {}, 10]}}]}})",
                                                              c.height / 2, c.height));
        Walk(mover, {2, -2, 0}, 3.0, c.dt, [](int) {});
        const Vec3 end = PlayerAt();
        if (c.climbs) {
            EXPECT_GT(end.x, 4.5f);
            EXPECT_NEAR(end.y, kStandY + c.height, 0.02f);
        } else {
            EXPECT_LE(end.x + 0.5f, 2.0f + 1e-3f);
            EXPECT_NEAR(end.y, kStandY, 0.02f);
        }
        EXPECT_TRUE(mover.IsGrounded());
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterMoverTest, WalksUpAndDownStairsOnTheGround) {
    // Five steps of 0.2 m, 0.4 m deep, from x = 2, and a landing from x = 3.6 to 6.
    std::string stairs;
    for (int i = 0; i < 5; ++i)
        stairs +=
            fmt::format(R"({}{{"name": "Stair {}", "position": [{}, {}, 0],
            "components": [{{"type": "BoxCollider", "size": [{}, {}, 4]}}]}})",
                        i == 0 ? "" : ",", i, 4 + 0.2f * i, 0.1f * (i + 1), 4 - 0.4f * i, 0.2f * (i + 1));
    CharacterMover& mover = Load(Ground::Box, stairs);
    int airborne = 0;
    Walk(mover, {2, -2, 0}, 2.4, 1.0 / 60, [&](int) { airborne += !mover.IsGrounded(); });
    EXPECT_GT(PlayerAt().x, 4.0f);
    EXPECT_NEAR(PlayerAt().y, kStandY + 1.0f, 0.02f);
    Walk(mover, {-2, -2, 0}, 2.4, 1.0 / 60, [&](int) { airborne += !mover.IsGrounded(); });
    EXPECT_LT(PlayerAt().x, 0.5f);
    EXPECT_NEAR(PlayerAt().y, kStandY, 0.02f);
    EXPECT_EQ(airborne, 0) << "frames off the ground on the way";
}

// The player controller moves twice a frame: the walk across, then the fall. The second move's drop
// may be answered from the first one's, which must never outlive a change of the world.
TEST_F(CharacterMoverTest, AWalkThenAFallEachFrameKeepsToTheGround) {
    std::string stairs;
    for (int i = 0; i < 5; ++i)
        stairs +=
            fmt::format(R"({}{{"name": "Stair {}", "position": [{}, {}, 0],
            "components": [{{"type": "BoxCollider", "size": [{}, {}, 4]}}]}})",
                        i == 0 ? "" : ",", i, 4 + 0.2f * i, 0.1f * (i + 1), 4 - 0.4f * i, 0.2f * (i + 1));
    CharacterMover& mover = Load(Ground::Box, stairs);
    constexpr float kDt = 1.0f / 60;
    int airborne = 0;
    float lowest = 10;
    auto frames = [&](float vx, int count) {
        for (int i = 0; i < count; ++i) {
            mover.Move({vx * kDt, 0, 0});
            mover.Move({0, -2 * kDt, 0});
            Step(1, kDt);
            airborne += !mover.IsGrounded();
            lowest = std::min(lowest, PlayerAt().y);
        }
    };
    frames(2, 144);
    EXPECT_GT(PlayerAt().x, 4.0f);
    EXPECT_NEAR(PlayerAt().y, kStandY + 1.0f, 0.02f);
    frames(-2, 144);
    EXPECT_LT(PlayerAt().x, 0.5f);
    EXPECT_NEAR(PlayerAt().y, kStandY, 0.02f);
    EXPECT_EQ(airborne, 0) << "frames off the ground on the way";
    EXPECT_GE(lowest, kStandY - 1e-3f);

    // The floor drops between the walk and the fall: the fall finds it at its new height.
    mover.Move({0.01f, 0, 0});
    SceneObject* floor = Find("Floor");
    floor->GetTransform().Position(floor->GetTransform().Position() - Vec3(0, 0.1f, 0));
    mover.Move({0, -2 * kDt, 0});
    EXPECT_NEAR(PlayerAt().y, kStandY - 0.1f, 2e-3f);
    EXPECT_TRUE(mover.IsGrounded());
}

TEST_F(CharacterMoverTest, StopsInAnInsideCorner) {
    // Two walls meeting at (2, 2); walking into the corner at 45 degrees must not squeeze through.
    CharacterMover& mover = Load(Ground::Box, R"({"name": "East", "position": [2.5, 1.5, 0],
        "components": [{"type": "BoxCollider", "size": [1, 3, 4]}]},
      {"name": "North", "position": [0, 1.5, 2.5], "components": [{"type": "BoxCollider", "size": [4, 3, 1]}]})");
    for (double dt : {1.0 / 240, 1.0 / 60, 1.0 / 10}) {
        SCOPED_TRACE(fmt::format("dt 1/{:.0f}", 1 / dt));
        Find("Player")->GetTransform().Position({0, kStandY, 0});
        Walk(mover, {3, -2, 3.3f}, 2.0, dt, [&](int i) {
            const Vec3 p = PlayerAt();
            ASSERT_LE(p.x + 0.5f, 2.0f) << "frame " << i;
            ASSERT_LE(p.z + 0.5f, 2.0f) << "frame " << i;
        });
        EXPECT_NEAR(PlayerAt().x, 1.5f - 0.08f, 0.05f);
        EXPECT_NEAR(PlayerAt().z, 1.5f - 0.08f, 0.05f);
    }
}

TEST_F(CharacterMoverTest, WalksUpSlopesWithinTheLimitAndNotSteeperOnes) {
    struct SlopeCase {
        float degrees;
        bool climbs;
    };
    // A ramp 10 m long tilted about z, its low end sunk into the floor at x = 2.
    for (const SlopeCase c : {SlopeCase{20, true}, SlopeCase{35, true}, SlopeCase{60, false}}) {
        SCOPED_TRACE(fmt::format("{} degrees", c.degrees));
        const float a = c.degrees * math::kDegToRad;
        // Centre so that the top face passes through (2, 0): half length along, half thickness down.
        const Vec3 centre = Vec3(2, 0, 0) + 5.0f * Vec3(std::cos(a), std::sin(a), 0) +
                            0.5f * Vec3(std::sin(a), -std::cos(a), 0);
        CharacterMover& mover = Load(Ground::Box, fmt::format(R"({{"name": "Ramp", "position": [{}, {}, 0],
            "euler": [0, 0, {}], "components": [{{"type": "BoxCollider", "size": [10, 1, 6]}}]}})",
                                                              centre.x, centre.y, c.degrees));
        Walk(mover, {2, -2, 0}, 3.0, 1.0 / 60, [](int) {});
        const Vec3 end = PlayerAt();
        if (c.climbs) {
            EXPECT_GT(end.y, kStandY + 1.0f);
            EXPECT_TRUE(mover.IsGrounded());
        } else {
            EXPECT_LT(end.y, kStandY + 0.35f);  // no higher than its round bottom rides up
            EXPECT_LT(end.x, 2.5f);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterMoverTest, StandsOnTheGroundAndIsNotGroundedInTheAir) {
    CharacterMover& mover = Load(Ground::Box);
    EXPECT_FALSE(mover.IsGrounded()) << "no move yet";
    Walk(mover, {0, -2, 0}, 1.0, 1.0 / 60, [&](int i) {
        EXPECT_TRUE(mover.IsGrounded()) << "frame " << i;
        EXPECT_NEAR(PlayerAt().y, kStandY, 1e-3f) << "frame " << i;
    });
    mover.Move({0, 0.2f, 0});  // a jump leaves the ground
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_NEAR(PlayerAt().y, kStandY + 0.2f, 1e-3f);

    Find("Player")->GetTransform().Position({0, 5, 0});
    mover.Move({0, -0.05f, 0});
    EXPECT_FALSE(mover.IsGrounded()) << "falling";
    EXPECT_NEAR(PlayerAt().y, 4.95f, 1e-4f);
    Walk(mover, {0, -5, 0}, 1.5, 1.0 / 60, [](int) {});
    EXPECT_TRUE(mover.IsGrounded()) << "landed";
    EXPECT_NEAR(PlayerAt().y, kStandY, 1e-3f);
}

TEST_F(CharacterMoverTest, WalkingOffALedgeFalls) {
    CharacterMover& mover = Load(Ground::Box, "", {18, kStandY, 0});  // the floor ends at x = 20
    Walk(mover, {2, -1, 0}, 1.5, 1.0 / 60, [](int) {});
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_LT(PlayerAt().y, kStandY - 0.5f);
}

TEST_F(CharacterMoverTest, NeverSinksIntoTheGroundUnderLongPressing) {
    for (Ground ground : {Ground::Box, Ground::Mesh}) {
        SCOPED_TRACE(ground == Ground::Box ? "box floor" : "mesh floor");
        CharacterMover& mover = Load(ground, "", {0.3f, kStandY, 0.7f});  // off the grid's vertices
        float lowest = 10;
        int airborne = 0;
        for (int i = 0; i < 10000; ++i) {
            mover.Move({0, -0.5f, 0});
            lowest = std::min(lowest, PlayerAt().y - 1.0f);
            if (!mover.IsGrounded()) ++airborne;
        }
        EXPECT_GE(lowest, 0.0f) << "the capsule's bottom went below the floor";
        EXPECT_EQ(airborne, 0);
        EXPECT_NEAR(PlayerAt().y, kStandY, 1e-3f);
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterMoverTest, SomethingMovedIntoTheMoverPushesItOut) {
    CharacterMover& mover = Load(Ground::Box, R"({"name": "Crate", "position": [3, 1, 0],
        "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]})");
    mover.Move({0, -0.1f, 0});
    Find("Crate")->GetTransform().Position({0.8f, 1, 0});  // now 0.2 m into the capsule
    mover.Move({0, -0.1f, 0});
    EXPECT_LE(PlayerAt().x, 0.3f - 0.5f + 1e-3f);
    EXPECT_NEAR(PlayerAt().y, kStandY, 1e-3f);
}

TEST_F(CharacterMoverTest, PassesThroughTriggersAndItsOwnColliders) {
    CharacterMover& mover = Load(Ground::Box, R"({"name": "Zone", "position": [2, 1, 0],
        "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]})");
    Find("Player")->AddComponent<SphereCollider>()->radius = 2;
    Walk(mover, {2, -1, 0}, 2.0, 1.0 / 60, [](int) {});
    EXPECT_NEAR(PlayerAt().x, 4, 1e-3f);
    EXPECT_TRUE(mover.IsGrounded());
}

TEST_F(CharacterMoverTest, MisuseIsLoggedAndTheMoveSkipped) {
    struct MisuseCase {
        const char* label;
        void (*spoil)(CharacterMover&);
        Vec3 delta;
        const char* message;
    };
    const MisuseCase cases[] = {
        {"disabled", [](CharacterMover& m) { m.Enabled(false); }, {1, 0, 0}, "not running"},
        {"object hidden", [](CharacterMover& m) { m.Object()->SetActive(false); }, {1, 0, 0}, "not running"},
        {"zero radius", [](CharacterMover& m) { m.radius = 0; }, {1, 0, 0}, "radius 0"},
        {"negative skin", [](CharacterMover& m) { m.skinWidth = -1; }, {1, 0, 0}, "skinWidth -1"},
        {"slope limit past 90", [](CharacterMover& m) { m.slopeLimit = 120; }, {1, 0, 0}, "slopeLimit 120"},
        {"flattened by its scale",
         [](CharacterMover& m) {
             m.GetTransform().LocalScale({0, 1, 0});
         },
         {1, 0, 0},
         "world scale"},
        {"not-a-number delta", [](CharacterMover&) {}, {std::nanf(""), 0, 0}, "not finite"},
    };
    for (const MisuseCase& c : cases) {
        SCOPED_TRACE(c.label);
        CharacterMover& mover = Load(Ground::Box);
        c.spoil(mover);
        mover.Move(c.delta);
        mover.Move(c.delta);
        EXPECT_NEAR(glm::distance(PlayerAt(), Vec3(0, kStandY, 0)), 0, 1e-6f);
        const auto errors = Log::Texts(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("Player"), std::string::npos) << errors[0];
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace jw
