// The closed-form capsule sweeps and overlaps of boxes, spheres and mesh triangles against the
// collision library's convex cast and contact test, on a few hundred random cases (a quarter of the
// sweeps straight up or down): hit or miss, distance, normal, contact point and depth. Mesh sweeps are
// also held against their triangles swept one by one. The library
// stops its cast within a millimetre of the surface, so the exact answer may lie up to that much
// further; a case that only grazes (within that millimetre) may go either way.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "PhysicsTestMeshes.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/physics/detail/CapsuleTriangle.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

using physics_detail::DVec3;

constexpr float kLibraryTolerance = 1e-3f;

// The meshes are turned every way and scaled unevenly: a closed ball of many small triangles, and a
// single quad, whose two thin triangles are met on their faces, edges and corners from either side.
enum class Shape { Box, TurnedBox, LyingBox, TiltedBox, Sphere, MeshBall, MeshQuad };
const Shape kShapes[] = {Shape::Box,    Shape::TurnedBox, Shape::LyingBox, Shape::TiltedBox,
                         Shape::Sphere, Shape::MeshBall,  Shape::MeshQuad};

bool IsMesh(Shape s) {
    return s == Shape::MeshBall || s == Shape::MeshQuad;
}
const char* ObjectOf(Shape s) {
    return IsMesh(s) ? "Mesh" : s == Shape::Sphere ? "Sphere" : "Box";
}

const char* Name(Shape s) {
    switch (s) {
        case Shape::Box:
            return "box";
        case Shape::TurnedBox:
            return "box turned about the vertical";
        case Shape::LyingBox:
            return "box laid on its side";
        case Shape::TiltedBox:
            return "tilted box";
        case Shape::Sphere:
            return "sphere";
        case Shape::MeshBall:
            return "mesh ball";
        case Shape::MeshQuad:
            return "mesh quad";
    }
    return "?";
}

class CapsuleQueryTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadText(R"({"objects": [
            {"name": "Box", "components": [{"type": "BoxCollider"}]},
            {"name": "Sphere", "components": [{"type": "SphereCollider"}]},
            {"name": "Mesh", "components": [{"type": "MeshCollider"}]}]})");
        world_ = &CurrentScene().Service<PhysicsWorld>();
    }

    // Places one shape at a random pose and size and hides the others.
    void Place(Shape shape) {
        std::uniform_real_distribution<float> size(0.05f, 3.0f), angle(0.0f, 360.0f), at(-2.0f, 2.0f);
        for (const char* name : {"Box", "Sphere", "Mesh"}) Find(name)->SetActive(name == std::string(ObjectOf(shape)));
        SceneObject* box = Find("Box");
        SceneObject* sphere = Find("Sphere");
        SceneObject* placed = Find(ObjectOf(shape));
        placed->GetTransform().Position({at(random_), at(random_), at(random_)});
        Vec3 euler(0);
        if (shape == Shape::TurnedBox) euler = {0, angle(random_), 0};
        if (shape == Shape::LyingBox) euler = {90, angle(random_), 0};
        if (shape == Shape::TiltedBox || IsMesh(shape)) euler = {angle(random_), angle(random_), angle(random_)};
        placed->GetTransform().Euler(euler);
        if (IsMesh(shape)) {
            Find("Mesh")->Get<MeshCollider>()->mesh = shape == Shape::MeshBall ? ball_ : quad_;
            Find("Mesh")->GetTransform().LocalScale({2 * size(random_), 2 * size(random_), 2 * size(random_)});
        }
        box->Get<BoxCollider>()->size = {size(random_), size(random_), size(random_)};
        sphere->Get<SphereCollider>()->radius = 0.5f * size(random_);
        world_->SyncTransforms();
    }

    Capsule RandomCapsule() {
        std::uniform_real_distribution<float> radius(0.1f, 0.8f), extra(0.0f, 2.0f);
        Capsule c;
        c.radius = radius(random_);
        c.height = 2 * c.radius + extra(random_);
        return c;
    }
    Vec3 RandomPoint(float spread) {
        std::uniform_real_distribution<float> at(-spread, spread);
        return {at(random_), at(random_), at(random_)};
    }

    std::optional<SweepHit> Sweep(CapsuleMethod method, const Capsule& c, Vec3 from, Vec3 to) {
        world_->SetCapsuleMethod(method);
        return world_->SweepCapsule(c, from, to);
    }
    std::optional<Penetration> Overlap(CapsuleMethod method, const Capsule& c, Vec3 at) {
        world_->SetCapsuleMethod(method);
        return world_->DeepestPenetration(c, at);
    }
    static Capsule Grown(Capsule c, float by) {
        c.radius += by;
        c.height += 2 * by;
        return c;
    }

    PhysicsWorld* world_ = nullptr;
    const MeshPtr ball_ = test::UvSphere::Make();
    const MeshPtr quad_ = test::MakeQuad();
    std::mt19937 random_{20261224};
};

TEST_F(CapsuleQueryTest, SweepsAgreeWithTheLibrary) {
    for (const Shape shape : kShapes) {
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            Place(shape);
            const Capsule c = RandomCapsule();
            Vec3 from = RandomPoint(6);
            // Aimed near the shape, so most sweeps hit and the rest pass close by.
            const Vec3 target = Find(ObjectOf(shape))->GetTransform().Position() +
                                RandomPoint(2.5f);
            // Every fourth sweep runs straight up or down, along the capsule's own axis, as a character
            // mover's rises and drops do.
            if (i % 4 == 3) from = {target.x, from.y, target.z};
            const Vec3 to = from + (target - from) * 1.5f;
            SCOPED_TRACE(fmt::format("{} case {}: capsule r {} h {} from ({}, {}, {}) to ({}, {}, {})",
                                     Name(shape), i, c.radius, c.height, from.x, from.y, from.z, to.x, to.y,
                                     to.z));
            if (Overlap(CapsuleMethod::Exact, Grown(c, 2 * kLibraryTolerance), from))
                continue;  // starts in contact
            const auto exact = Sweep(CapsuleMethod::Exact, c, from, to);
            const auto library = Sweep(CapsuleMethod::Library, c, from, to);
            if (exact.has_value() != library.has_value()) {
                // Only a graze may differ: the capsule passes within the library's tolerance.
                EXPECT_NE(Sweep(CapsuleMethod::Exact, Grown(c, 2 * kLibraryTolerance), from, to).has_value(),
                          Sweep(CapsuleMethod::Exact, Grown(c, -2 * kLibraryTolerance), from, to).has_value())
                    << (exact ? "only the exact sweep hit" : "only the library's sweep hit");
                continue;
            }
            if (!exact) continue;
            ++hits;
            const Vec3 dir = glm::normalize(to - from);
            // The library stops short, by at most its tolerance measured along the normal.
            EXPECT_LE(library->distance, exact->distance + 1e-4f);
            const float approach = std::max(-glm::dot(dir, exact->normal), 1e-3f);
            EXPECT_LE((exact->distance - library->distance) * approach, 1.5f * kLibraryTolerance);
            EXPECT_GT(glm::dot(exact->normal, library->normal), 0.99f)
                << fmt::format("normals ({}, {}, {}) and ({}, {}, {})", exact->normal.x, exact->normal.y,
                               exact->normal.z, library->normal.x, library->normal.y, library->normal.z);
            // Both contact points on the same tangent plane (a face meets the capsule along a line or
            // a patch, where any point of it will do).
            EXPECT_NEAR(glm::dot(exact->point - library->point, exact->normal), 0.0f, 2 * kLibraryTolerance);
            EXPECT_EQ(exact->collider, library->collider);
        }
        EXPECT_GT(hits, 50) << Name(shape) << ": too few hits to compare";
    }
}

TEST_F(CapsuleQueryTest, OverlapsAgreeWithTheLibrary) {
    for (const Shape shape : kShapes) {
        int overlaps = 0;
        for (int i = 0; i < 200; ++i) {
            Place(shape);
            const Capsule c = RandomCapsule();
            const Vec3 at = Find(ObjectOf(shape))->GetTransform().Position() +
                            RandomPoint(1.5f);
            SCOPED_TRACE(fmt::format("{} case {}: capsule r {} h {} at ({}, {}, {})", Name(shape), i,
                                     c.radius, c.height, at.x, at.y, at.z));
            const auto exact = Overlap(CapsuleMethod::Exact, c, at);
            const auto library = Overlap(CapsuleMethod::Library, c, at);
            if (exact.has_value() != library.has_value()) {
                // Only a touch may differ.
                EXPECT_LT(exact ? exact->depth : library->depth, kLibraryTolerance);
                continue;
            }
            if (!exact) continue;
            ++overlaps;
            EXPECT_NEAR(exact->depth, library->depth, kLibraryTolerance);
            // Deep inside a box two ways out can be nearly as short; then any of them will do.
            if (exact->depth < 0.5f * c.radius) {
                EXPECT_GT(glm::dot(exact->normal, library->normal), 0.99f);
            }
        }
        EXPECT_GT(overlaps, 50) << Name(shape) << ": too few overlaps to compare";
    }
}

// A grid of 12 x 12 cells over 3 m whose inner corners are pushed up or down by up to 20 cm: bumps
// and hollows, where a sweep's touch has triangles on either side of its plane.
MeshPtr MakeCrumpledGrid(std::mt19937& random) {
    MeshPtr mesh = test::MakeFlatGrid(12, 3.0f);
    std::uniform_real_distribution<float> height(-0.2f, 0.2f);
    for (Vec3& p : mesh->positions)
        if (std::abs(p.x) < 1.49f && std::abs(p.z) < 1.49f) p.y = height(random);
    return mesh;
}

// A mesh sweep meets the nearest of its triangles, though it leaves untested the ones it can tell
// it cannot meet sooner: against each triangle swept on its own, in the world's axes. Sweeps into a
// ball of small triangles (meeting corners and edges that several triangles share), out from inside
// it (a hollow), and over a crumpled grid, from below and above.
TEST_F(CapsuleQueryTest, MeshSweepsMeetTheNearestTriangle) {
    const MeshPtr crumpled = MakeCrumpledGrid(random_);
    struct Case {
        const char* name;
        MeshPtr mesh;
        bool fromInside;
    };
    const Case cases[] = {{"ball from outside", ball_, false}, {"ball from inside", ball_, true},
                          {"crumpled grid", crumpled, false}};
    for (const Case& k : cases) {
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            for (const char* name : {"Box", "Sphere", "Mesh"}) Find(name)->SetActive(name == std::string("Mesh"));
            SceneObject* object = Find("Mesh");
            object->Get<MeshCollider>()->mesh = k.mesh;
            std::uniform_real_distribution<float> angle(0.0f, 360.0f), scale(2.0f, 6.0f);
            object->GetTransform().Position(RandomPoint(1));
            object->GetTransform().Euler({angle(random_), angle(random_), angle(random_)});
            object->GetTransform().LocalScale({scale(random_), scale(random_), scale(random_)});
            world_->SyncTransforms();
            Capsule c = RandomCapsule();
            const Vec3 middle = object->GetTransform().Position();
            Vec3 from = middle + RandomPoint(k.fromInside ? 0.3f : 6.0f);
            if (k.fromInside) c = {0.5f * c.radius, c.height * 0.5f};
            const Vec3 target = middle + RandomPoint(k.fromInside ? 3.0f : 1.5f);
            if (i % 4 == 3) from = {target.x, from.y, target.z};
            const Vec3 to = from + (target - from) * 1.5f;
            SCOPED_TRACE(fmt::format("{} case {}: capsule r {} h {} from ({}, {}, {}) to ({}, {}, {})", k.name, i,
                                     c.radius, c.height, from.x, from.y, from.z, to.x, to.y, to.z));
            if (Overlap(CapsuleMethod::Exact, Grown(c, 1e-3f), from)) continue;  // starts in contact

            physics_detail::CapsuleCore core;
            core.center = DVec3(from);
            core.axis = DVec3(0, 0.5 * std::max(0.0f, c.height - 2 * c.radius), 0);
            core.radius = c.radius;
            const DVec3 dir = glm::normalize(DVec3(to - from));
            const double length = glm::length(DVec3(to - from));
            std::optional<physics_detail::TriangleContact> nearest;
            for (size_t t = 0; t < k.mesh->TriangleCount(); ++t) {
                DVec3 corners[3];
                for (int j = 0; j < 3; ++j)
                    corners[j] = DVec3(object->GetTransform().PointToWorld(k.mesh->positions[k.mesh->indices[3 * t + j]]));
                const auto hit = physics_detail::SweepCapsuleTriangle(core, dir, length, corners);
                if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
            }
            const auto swept = Sweep(CapsuleMethod::Exact, c, from, to);
            // The corners here are rounded to single precision in the world's axes, there in the
            // mesh's own: a graze within a tenth of a millimetre may go either way.
            if (swept.has_value() != nearest.has_value()) {
                EXPECT_NE(Sweep(CapsuleMethod::Exact, Grown(c, 1e-4f), from, to).has_value(),
                          Sweep(CapsuleMethod::Exact, Grown(c, -1e-4f), from, to).has_value())
                    << (swept ? "only the mesh sweep hit" : "only the triangles swept one by one were hit");
                continue;
            }
            if (!swept) continue;
            ++hits;
            EXPECT_NEAR(swept->distance, nearest->distance, 1e-4);
        }
        EXPECT_GT(hits, 50) << k.name << ": too few hits to compare";
    }
}

}  // namespace
}  // namespace jw
