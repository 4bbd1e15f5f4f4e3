// The collision world kept in step with the scene: colliders join and leave with their components'
// lifecycle, follow their objects and fields, and bad shapes are reported and passed through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestMeshes.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

class ColliderLifecycleTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadText(R"({"objects": [
          {"name": "Group", "children": [
            {"name": "Ball", "position": [0, 0, 10], "components": [{"type": "SphereCollider"}]}]},
          {"name": "Quad", "position": [5, 0, 10], "components": [{"type": "MeshCollider"}]}
        ]})");
    }

    // The name of what a ray from `origin` along +z hits, "" for nothing.
    static std::string HitAlongZ(Vec3 origin) {
        const auto hit = Physics::Raycast(origin, {0, 0, 1}, 100);
        return hit ? hit->collider->Object()->Name() : "";
    }
    PhysicsWorld& World() { return CurrentScene().Service<PhysicsWorld>(); }
};

TEST_F(ColliderLifecycleTest, ADisabledColliderIsNotHitUntilEnabledAgain) {
    auto* ball = Find("Group/Ball")->Get<SphereCollider>();
    ASSERT_EQ(HitAlongZ({0, 0, 0}), "Ball");
    ball->Enabled(false);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "");
    EXPECT_EQ(ball->World(), nullptr);
    ball->Enabled(true);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "Ball");
}

TEST_F(ColliderLifecycleTest, AColliderUnderAHiddenParentIsNotHit) {
    Find("Group")->SetActive(false);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "");
    Find("Group")->SetActive(true);
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "Ball");
}

TEST_F(ColliderLifecycleTest, ADestroyedColliderLeavesTheWorldAtTheEndOfTheFrame) {
    const size_t before = World().ColliderCount();
    Find("Group/Ball")->Destroy();
    Step();
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "");
    EXPECT_EQ(World().ColliderCount(), before - 1);
}

TEST_F(ColliderLifecycleTest, AMovedObjectIsHitAtItsNewPlaceAtOnce) {
    Find("Group")->GetTransform().Position({3, 0, 0});  // the ball moves with its parent
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "");
    EXPECT_EQ(HitAlongZ({3, 0, 0}), "Ball");
}

// A sync skips objects whose world place is unchanged since the last one: every way a place can
// change through the parents after a sync must still be seen by the next ray.
struct ParentChange {
    const char* what;
    void (*change)(SceneObject& group, SceneObject& ball, SceneObject& quad);
    Vec3 rayFrom;  // a ray along +z from here hits the ball after the change, and not before
};

TEST_F(ColliderLifecycleTest, AChangeThroughTheParentsAfterASyncIsSeenByTheNextRay) {
    const ParentChange cases[] = {
        {"parent moved",
         [](SceneObject& g, SceneObject&, SceneObject&) {
             g.GetTransform().Position({3, 0, 0});
         },
         {3, 0, 0}},
        {"parent turned",
         [](SceneObject& g, SceneObject&, SceneObject&) {
             g.GetTransform().Euler({0, 90, 0});
         },
         {10, 0, -5}},
        {"parent scaled",
         [](SceneObject& g, SceneObject&, SceneObject&) {
             g.GetTransform().LocalScale({1, 1, 2});
         },
         {0, 0, 15}},
        {"moved to another parent",
         [](SceneObject&, SceneObject& b, SceneObject& q) { b.SetParent(&q, SceneObject::KeepWorld::No); },
         {5, 0.3f, 0}},
    };
    for (const ParentChange& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(HitAlongZ({0, 0, 0}), "Ball");  // synced, the ball's place remembered
        ASSERT_NE(HitAlongZ(c.rayFrom), "Ball");
        c.change(*Find("Group"), *Find("Group/Ball"), *Find("Quad"));
        EXPECT_EQ(HitAlongZ(c.rayFrom), "Ball");
        TearDown();
        SetUp();
    }
}

// The world knows a collider has not moved while no object it watches (colliders and their parents)
// has: a parent gained by re-parenting is watched from then on, and a change of parent alone moves.
TEST_F(ColliderLifecycleTest, ParentsGainedOrLostAfterASyncAreFollowed) {
    SceneObject& ball = *Find("Group/Ball");
    Find("Group")->GetTransform().Position({3, 0, 0});
    EXPECT_EQ(HitAlongZ({3, 0, 0}), "Ball");
    ball.SetParent(nullptr, SceneObject::KeepWorld::No);  // to the root: back to (0, 0, 10)
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "Ball");
    SceneObject* holder = CurrentScene().CreateObject("Holder");  // no collider: not watched yet
    holder->GetTransform().Position({5, 0, 10});
    ball.SetParent(holder, SceneObject::KeepWorld::Yes);  // stays put, 5 m left of the holder
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "Ball");
    holder->GetTransform().Position({-4, 0, 10});  // takes the ball to (-9, 0, 10)
    EXPECT_EQ(HitAlongZ({-9, 0, 0}), "Ball");
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "");
}

TEST_F(ColliderLifecycleTest, ThePhysicsStepSyncsMovedObjects) {
    // CastRay does not sync by itself: what it sees after a frame is the physics step's doing.
    Find("Group/Ball")->GetTransform().Position({3, 0, 10});
    Step(1, 0.03);
    const auto hit = World().CastRay({3, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Object()->Name(), "Ball");
}

TEST_F(ColliderLifecycleTest, FieldsChangedAtRunTimeReshapeTheCollider) {
    auto* ball = Find("Group/Ball")->Get<SphereCollider>();
    ball->radius = 2;
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 8, 1e-4f);
    ball->center = {0, 0, 5};
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 13, 1e-4f);
}

// Once synced with nothing moving, a sync looks only at the colliders' fields: each field of each
// kind must still be seen when it alone changes.
TEST_F(ColliderLifecycleTest, EachShapeFieldChangedOnAnUnmovedObjectIsSeenByTheNextRay) {
    SceneObject* wall = CurrentScene().CreateObject("Wall");
    wall->GetTransform().Position({-5, 0, 10});
    auto* box = wall->AddComponent<BoxCollider>();
    auto* ball = Find("Group/Ball")->Get<SphereCollider>();
    auto* quad = Find("Quad")->Get<MeshCollider>();
    quad->mesh = test::MakeQuad();
    struct Case {
        const char* name;
        Vec3 origin;
        std::function<void()> change;
        float distance;  // along +z from origin, or -1 for no hit
    };
    const std::vector<Case> cases = {
        {"box size", {-5, 0, 0}, [&] { box->size = {1, 1, 4}; }, 8},
        {"box center", {-5, 0, 0}, [&] { box->center = {0, 0, -2}; }, 6},
        {"sphere radius", {0, 0, 0}, [&] { ball->radius = 2; }, 8},
        {"sphere center", {0, 0, 0}, [&] { ball->center = {0, 0, 3}; }, 11},
        {"mesh swapped", {5, 0, 0}, [&] { quad->mesh = nullptr; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::Raycast(c.origin, {0, 0, 1}, 100);
        Physics::Raycast(c.origin, {0, 0, 1}, 100);
        c.change();
        const auto hit = Physics::Raycast(c.origin, {0, 0, 1}, 100);
        if (c.distance < 0) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    }
}

TEST_F(ColliderLifecycleTest, AMeshEditedInPlaceIsRebuilt) {
    const MeshPtr quad = test::MakeQuad();
    Find("Quad")->Get<MeshCollider>()->mesh = quad;
    ASSERT_EQ(HitAlongZ({5, 0, 0}), "Quad");
    for (Vec3& p : quad->positions) p.x += 2;
    quad->MarkChanged();
    EXPECT_EQ(HitAlongZ({5, 0, 0}), "");
    EXPECT_EQ(HitAlongZ({7, 0, 0}), "Quad");
}

TEST_F(ColliderLifecycleTest, AColliderAddedInCodeIsHitAtOnce) {
    SceneObject* wall = CurrentScene().CreateObject("Wall");
    wall->GetTransform().Position({-5, 0, 10});
    wall->AddComponent<BoxCollider>()->size = {1, 1, 0.5f};
    const auto hit = Physics::Raycast({-5, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->Object(), wall);
    EXPECT_NEAR(hit->distance, 9.75f, 1e-4f);
}

TEST_F(ColliderLifecycleTest, CollidersOnObjectsThatSurviveALoadJoinTheNextScene) {
    LoadText(R"({"objects": [
      {"name": "Keeper", "survive": true, "position": [0, 0, 10], "components": [{"type": "SphereCollider"}]}]})");
    LoadText(
        R"({"objects": [{"name": "Other", "position": [4, 0, 10], "components": [{"type": "BoxCollider"}]}]})");
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "Keeper");
    EXPECT_EQ(HitAlongZ({4, 0, 0}), "Other");
}

TEST_F(ColliderLifecycleTest, ARayWithNoSceneHitsNothing) {
    Engine::Main().Reset();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100).has_value());
}

// Shapes that cannot collide: each is reported once, naming the object and the problem, and rays
// pass through until it is fixed.
struct BadShapeCase {
    const char* label;
    void (*spoil)(SceneObject& quad, SceneObject& ball);
    const char* message;
    const char* object;  // its path
};

TEST_F(ColliderLifecycleTest, BadShapesAreReportedAndPassedThrough) {
    const BadShapeCase cases[] = {
        {"no mesh", [](SceneObject&, SceneObject&) {}, "it has no mesh", "Quad"},
        {"index past the positions",
         [](SceneObject& quad, SceneObject&) {
             auto mesh = test::MakeQuad();
             mesh->indices[4] = 9;
             quad.Get<MeshCollider>()->mesh = mesh;
         },
         "mesh 'test quad': index 9 at [4] is past its 4 positions", "Quad"},
        {"partial triangle",
         [](SceneObject& quad, SceneObject&) {
             auto mesh = test::MakeQuad();
             mesh->indices.pop_back();
             quad.Get<MeshCollider>()->mesh = mesh;
         },
         "has 5 indices", "Quad"},
        {"flattened mesh",
         [](SceneObject& quad, SceneObject&) {
             quad.Get<MeshCollider>()->mesh = test::MakeQuad();
             quad.GetTransform().LocalScale({1, 0, 1});
         },
         "flattens it", "Quad"},
        {"zero radius", [](SceneObject&, SceneObject& ball) { ball.Get<SphereCollider>()->radius = 0; },
         "radius with the world scale applied is 0", "Group/Ball"},
        {"box with no depth",
         [](SceneObject&, SceneObject& ball) {
             ball.Get<SphereCollider>()->Enabled(false);
             ball.AddComponent<BoxCollider>()->size = {1, 1, 0};
         },
         "not positive on every axis", "Group/Ball"},
    };
    for (const BadShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        c.spoil(*Find("Quad"), *Find("Group/Ball"));
        const Vec3 origin = std::string(c.object) == "Quad" ? Vec3(5, 0, 0) : Vec3(0, 0, 0);
        EXPECT_EQ(HitAlongZ(origin), "");
        EXPECT_EQ(HitAlongZ(origin), "");
        // Once, though two rays went by; the quad without a mesh in the ball cases warns on its own.
        std::vector<std::string> warnings;
        for (const std::string& w : Log::Texts(LogLevel::Warning))
            if (w.find(std::string("'") + c.object) != std::string::npos) warnings.push_back(w);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.message), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("collides with nothing"), std::string::npos) << warnings[0];
        TearDown();
    }
}

TEST_F(ColliderLifecycleTest, AFixedShapeCollidesAgain) {
    auto* ball = Find("Group/Ball")->Get<SphereCollider>();
    ball->radius = -1;
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "");
    ball->radius = 0.5f;
    EXPECT_EQ(HitAlongZ({0, 0, 0}), "Ball");
}

TEST_F(ColliderLifecycleTest, AMeshWithoutTextureCoordinatesHitsWithoutOne) {
    auto mesh = test::MakeQuad();
    mesh->uvs.clear();
    Find("Quad")->Get<MeshCollider>()->mesh = mesh;
    const auto hit = Physics::Raycast({5, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit.has_value());
    EXPECT_FALSE(hit->hasUv);
    EXPECT_EQ(hit->kind, ColliderKind::Mesh);
}

TEST_F(ColliderLifecycleTest, ASceneNamingAMissingMeshIsRefused) {
    const std::string error = LoadError(R"({"objects": [
      {"name": "Prop", "components": [{"type": "MeshCollider", "mesh": "meshes/no_such_mesh.glb"}]}]})");
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
    EXPECT_NE(error.find("no_such_mesh"), std::string::npos) << error;
}

}  // namespace
}  // namespace jw
