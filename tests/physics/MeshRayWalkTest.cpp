// The mesh ray walk against the library's own ray test on the same collider: the same nearest
// triangle at the same hit fraction, bit for bit, for rays that hit, miss, graze edges and corners,
// start inside and pass through several layers; and the tree it walks is the one the library builds.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "PhysicsTestMeshes.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/MeshRayWalk.hpp"
#include "platform/physics/detail/MeshShape.hpp"
#include "platform/physics/detail/MeshTree.hpp"

namespace jw {
namespace {

using physics_detail::FromBt;
using physics_detail::MeshRayWalk;
using physics_detail::MeshShape;
using physics_detail::ToBt;

// Several tilted copies of a grid, one above the other: rays through them cross many layers, and
// meet triangles that share edges and corners at once.
MeshPtr MakeLayers() {
    const MeshPtr grid = test::MakeFlatGrid(6, 2);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "test layers";
    for (int layer = 0; layer < 4; ++layer) {
        const Quat tilt = glm::angleAxis(0.15f * static_cast<float>(layer), glm::normalize(Vec3(1, 0, 0.3f)));
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        for (const Vec3& p : grid->positions)
            mesh->positions.push_back(tilt * p + Vec3(0, 0.3f * static_cast<float>(layer), 0));
        for (uint32_t i : grid->indices) mesh->indices.push_back(base + i);
    }
    return mesh;
}

// Triangles of every size and slant strewn through a box, slivers among them.
MeshPtr MakeClutter() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "test clutter";
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int t = 0; t < 300; ++t) {
        const Vec3 centre(unit(random), unit(random), unit(random));
        const float size = t % 10 == 0 ? 1.0f : 0.2f;
        const Vec3 a = centre + size * Vec3(unit(random), unit(random), unit(random));
        const Vec3 b = centre + size * Vec3(unit(random), unit(random), unit(random));
        const Vec3 c = t % 7 == 0 ? a + (b - a) * 0.5f + 1e-3f * Vec3(unit(random), unit(random), unit(random))
                                  : centre + size * Vec3(unit(random), unit(random), unit(random));
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), {a, b, c});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2});
    }
    return mesh;
}

struct Placing {
    const char* label;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// A collider as the world builds one: the shared tree at unit scale, else the scaled wrapper.
struct PlacedMesh {
    PlacedMesh(const MeshShape& mesh, const Placing& p) {
        if (p.scale != Vec3(1, 1, 1)) {
            scaled = std::make_unique<btScaledBvhTriangleMeshShape>(mesh.Tree(), ToBt(p.scale));
            object.setCollisionShape(scaled.get());
            scale = ToBt(p.scale);
        } else {
            object.setCollisionShape(mesh.Tree());
        }
        object.setWorldTransform(physics_detail::Placement(p.position, p.rotation));
    }
    btCollisionObject object;
    std::unique_ptr<btScaledBvhTriangleMeshShape> scaled;
    btVector3 scale{1, 1, 1};
};

struct Nearest final : btCollisionWorld::RayResultCallback {
    int triangle = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        m_closestHitFraction = r.m_hitFraction;
        triangle = r.m_localShapeInfo->m_triangleIndex;
        return r.m_hitFraction;
    }
};

struct Found {
    int triangle = -1;
    btScalar fraction = 1;
};

Found ByTheLibrary(PlacedMesh& collider, Vec3 from, Vec3 to) {
    Nearest nearest;
    btCollisionWorld::rayTestSingle(physics_detail::Placement(from), physics_detail::Placement(to),
                                    &collider.object, collider.object.getCollisionShape(),
                                    collider.object.getWorldTransform(), nearest);
    return nearest.triangle >= 0 ? Found{nearest.triangle, nearest.m_closestHitFraction} : Found{};
}

Found ByTheWalk(const MeshShape& mesh, const PlacedMesh& collider, Vec3 from, Vec3 to) {
    MeshRayWalk walk(ToBt(from), ToBt(to), collider.object.getWorldTransform(), collider.scale);
    walk.Run(mesh);
    return Found{walk.Triangle(), walk.Fraction()};
}

// Segments in the mesh's own space, of every kind the comparison needs.
std::vector<std::pair<Vec3, Vec3>> Segments(const Mesh& mesh, int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    Vec3 low = mesh.positions[0], high = low;
    for (const Vec3& p : mesh.positions) low = glm::min(low, p), high = glm::max(high, p);
    const Vec3 size = glm::max(high - low, Vec3(0.5f));
    auto anywhere = [&](float reach) {
        const Vec3 t(unit(random), unit(random), unit(random));
        return low - reach * size + t * (1 + 2 * reach) * size;
    };
    auto corner = [&](int triangle, int k) { return mesh.positions[mesh.indices[3 * triangle + k]]; };
    std::uniform_int_distribution<int> pick(0, static_cast<int>(mesh.TriangleCount()) - 1);
    std::vector<std::pair<Vec3, Vec3>> out;
    for (int i = 0; i < count; ++i) {
        const int triangle = pick(random);
        const Vec3 a = corner(triangle, 0), b = corner(triangle, 1), c = corner(triangle, 2);
        const Vec3 from = anywhere(1);
        switch (i % 8) {
            case 0:  // anywhere to anywhere: starts inside, misses, or crosses everything
                out.emplace_back(from, anywhere(1));
                break;
            case 1:  // through a corner, shared by its neighbours
                out.emplace_back(from, from + (a - from) * (1 + unit(random)));
                break;
            case 2:  // through the middle of an edge
                out.emplace_back(from, from + ((a + b) * 0.5f - from) * (1 + unit(random)));
                break;
            case 3:  // through a point of an edge
                out.emplace_back(from, from + (glm::mix(b, c, unit(random)) - from) * (1 + unit(random)));
                break;
            case 4: {  // along an edge, from before its start to past its end
                const Vec3 e = b - a;
                out.emplace_back(a - e * unit(random), b + e * unit(random));
                break;
            }
            case 5: {  // skimming a triangle's plane, a hair to one side
                const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
                const Vec3 side = n * (unit(random) - 0.5f) * 1e-5f;
                const Vec3 centroid = (a + b + c) / 3.0f;
                const Vec3 e = (b - a) * (1 + 2 * unit(random)) + (c - a) * unit(random);
                out.emplace_back(centroid - e + side, centroid + e + side * 0.5f);
                break;
            }
            case 6:  // stopping just short of a triangle's centroid, or just past it
                out.emplace_back(from, from + ((a + b + c) / 3.0f - from) * (0.999f + 0.002f * unit(random)));
                break;
            default:  // near the mesh, past a corner
                out.emplace_back(a + (a - from) * 1e-3f, anywhere(0.2f));
                break;
        }
    }
    return out;
}

struct Shape {
    const char* label;
    MeshPtr mesh;
};

TEST(MeshRayWalkTest, FindsTheLibrarysNearestTriangleAtTheSameFraction) {
    const Shape shapes[] = {
        {"sphere", test::UvSphere::Make()},
        {"grid", test::MakeFlatGrid(16, 4)},
        {"layers", MakeLayers()},
        {"clutter", MakeClutter()},
    };
    const Placing placings[] = {
        {"unit", {0, 0, 0}, Quat(1, 0, 0, 0), {1, 1, 1}},
        {"turned", {3, -2, 5}, Quat(Vec3(0.5f, 1.0f, 0.2f)), {1, 1, 1}},
        {"scaled", {0, 0, 0}, Quat(1, 0, 0, 0), {2, 0.5f, 3}},
        {"scaled, mirrored, turned, far off", {100, 20, -50}, Quat(Vec3(-0.3f, 2.0f, 0.7f)), {-1.5f, 0.7f, 2.5f}},
    };
    for (MeshTreeLayout layout : {MeshTreeLayout::Plain, MeshTreeLayout::Quantized})
        for (const Shape& s : shapes) {
            auto built = MeshShape::Build(*s.mesh, layout);
            ASSERT_TRUE(built) << built.error();
            const MeshShape& mesh = *built.value();
            const auto segments = Segments(*s.mesh, 4000);
            for (const Placing& p : placings) {
                SCOPED_TRACE(std::string(s.label) + ", " + p.label +
                             (layout == MeshTreeLayout::Plain ? ", plain" : ", quantized"));
                PlacedMesh collider(mesh, p);
                int hits = 0, wrong = 0;
                for (const auto& [localFrom, localTo] : segments) {
                    const auto world = [&](Vec3 v) { return p.position + p.rotation * (v * p.scale); };
                    const Vec3 from = world(localFrom), to = world(localTo);
                    const Found library = ByTheLibrary(collider, from, to);
                    const Found walk = ByTheWalk(mesh, collider, from, to);
                    hits += library.triangle >= 0;
                    if (walk.triangle == library.triangle && walk.fraction == library.fraction) continue;
                    if (++wrong <= 5)
                        ADD_FAILURE() << "from (" << from.x << ", " << from.y << ", " << from.z << ") to (" << to.x
                                      << ", " << to.y << ", " << to.z << "): triangle " << walk.triangle << " at "
                                      << walk.fraction << ", the library's " << library.triangle << " at "
                                      << library.fraction;
                }
                EXPECT_EQ(wrong, 0);
                // Enough of both for the comparison to mean something.
                EXPECT_GT(hits, 1000);
                EXPECT_LT(hits, 3800);
            }
        }
}

// The triangle test takes a hit up to 1e-4 of the triangle's size beyond each edge, so a large
// triangle is hit a little past its corner, outside its box. Here the ray crosses the plane of a
// 100 m triangle 5 mm beyond its corner (at fraction 0.5), meets a small triangle earlier in the
// tree's order (0.5025), then enters the large one's box (0.505); the large one is still the nearest.
TEST(MeshRayWalkTest, TakesAHitBeyondATrianglesCornerOutsideItsBox) {
    const Vec3 corner(0, 0, 0), big[2] = {{-100, 0, 0}, {0, -100, -100}};
    const Vec3 centroid = (corner + big[0] + big[1]) / 3.0f;
    const Vec3 crossing = corner + 1.5e-4f * (corner - centroid);  // in the plane, beyond the corner
    const Vec3 direction(-1, -1, -0.5f);
    const Vec3 small = crossing + 0.005f * direction;
    auto source = std::make_shared<Mesh>();
    source->positions = {small + Vec3(-0.1f, -0.1f, 0), small + Vec3(0.1f, -0.1f, 0), small + Vec3(0, 0.1f, 0),
                         corner, big[0], big[1]};
    source->indices = {0, 1, 2, 3, 4, 5};
    for (MeshTreeLayout layout : {MeshTreeLayout::Plain, MeshTreeLayout::Quantized}) {
        SCOPED_TRACE(layout == MeshTreeLayout::Plain ? "plain" : "quantized");
        auto built = MeshShape::Build(*source, layout);
        ASSERT_TRUE(built) << built.error();
        const physics_detail::MeshTree& tree = built.value()->Nodes();
        const int first = tree.Quantized() ? tree.QuantizedNodes()[1].getTriangleIndex()
                                           : tree.PlainNodes()[1].m_triangleIndex;
        ASSERT_EQ(first, 0) << "the small triangle is no longer walked first";
        PlacedMesh collider(*built.value(), {"unit", {0, 0, 0}, Quat(1, 0, 0, 0), {1, 1, 1}});
        const Vec3 from = crossing - direction, to = crossing + direction;
        const Found library = ByTheLibrary(collider, from, to);
        ASSERT_EQ(library.triangle, 1);
        EXPECT_NEAR(library.fraction, 0.5f, 1e-5f);
        const Found walk = ByTheWalk(*built.value(), collider, from, to);
        EXPECT_EQ(walk.triangle, library.triangle);
        EXPECT_EQ(walk.fraction, library.fraction);
    }
}

// Opens the library's own trees for the comparison below.
struct OpenTree : btQuantizedBvh {
    static constexpr auto kCount = &OpenTree::m_curNodeIndex;
    static constexpr auto kPlain = &OpenTree::m_contiguousNodes;
    static constexpr auto kQuantized = &OpenTree::m_quantizedContiguousNodes;
};

TEST(MeshRayWalkTest, WalksTheTreeTheLibraryBuildsForTheMesh) {
    for (const MeshPtr& source : {test::UvSphere::Make(), MakeClutter()})
        for (MeshTreeLayout layout : {MeshTreeLayout::Plain, MeshTreeLayout::Quantized}) {
            const bool quantized = layout == MeshTreeLayout::Quantized;
            SCOPED_TRACE(source->name + (quantized ? ", quantized" : ", plain"));
            auto built = MeshShape::Build(*source, layout);
            ASSERT_TRUE(built) << built.error();
            const btQuantizedBvh& ours = built.value()->Nodes();
            ASSERT_EQ(built.value()->Tree()->getOptimizedBvh(), &ours);

            std::vector<int> indices(source->indices.begin(), source->indices.end());
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
            part.m_triangleIndexStride = 3 * sizeof(int);
            part.m_numVertices = static_cast<int>(source->positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(source->positions.data());
            part.m_vertexStride = sizeof(Vec3);
            btTriangleIndexVertexArray arrays;
            arrays.addIndexedMesh(part, PHY_INTEGER);
            btBvhTriangleMeshShape library(&arrays, quantized);
            const btQuantizedBvh& theirs = *library.getOptimizedBvh();

            ASSERT_EQ(ours.*OpenTree::kCount, theirs.*OpenTree::kCount);
            const int count = ours.*OpenTree::kCount;
            EXPECT_EQ(built.value()->Nodes().NodeCount(), count);
            for (int i = 0; i < count; ++i) {
                SCOPED_TRACE(i);
                if (quantized) {
                    const btQuantizedBvhNode &a = (ours.*OpenTree::kQuantized)[i], &b = (theirs.*OpenTree::kQuantized)[i];
                    EXPECT_EQ(a.m_escapeIndexOrTriangleIndex, b.m_escapeIndexOrTriangleIndex);
                    for (int k = 0; k < 3; ++k) {
                        EXPECT_EQ(a.m_quantizedAabbMin[k], b.m_quantizedAabbMin[k]);
                        EXPECT_EQ(a.m_quantizedAabbMax[k], b.m_quantizedAabbMax[k]);
                    }
                } else {
                    const btOptimizedBvhNode &a = (ours.*OpenTree::kPlain)[i], &b = (theirs.*OpenTree::kPlain)[i];
                    EXPECT_EQ(a.m_escapeIndex, b.m_escapeIndex);
                    EXPECT_EQ(a.m_triangleIndex, b.m_triangleIndex);
                    EXPECT_EQ(a.m_subPart, b.m_subPart);
                    EXPECT_EQ(FromBt(a.m_aabbMinOrg), FromBt(b.m_aabbMinOrg));
                    EXPECT_EQ(FromBt(a.m_aabbMaxOrg), FromBt(b.m_aabbMaxOrg));
                }
            }
        }
}

}  // namespace
}  // namespace jw
