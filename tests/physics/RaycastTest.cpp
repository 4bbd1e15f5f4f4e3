// Ray casts against the real collision world: what is hit, where, with which normal and texture
// coordinate, and what is passed through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "PhysicsTestMeshes.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One object per case family, spread along x so that no ray reaches the wrong one.
const char* kRayScene = R"({"objects": [
  {"name": "Ball", "position": [0, 0, 10], "components": [{"type": "SphereCollider"}]},
  {"name": "Crate", "position": [10, 0, 10], "components": [{"type": "BoxCollider", "size": [2, 1, 1]}]},
  {"name": "TiltedCrate", "position": [20, 0, 10], "euler": [0, 45, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "BigBall", "position": [30, 0, 10], "scale": [2, 2, 2], "components": [{"type": "SphereCollider"}]},
  {"name": "OffsetBall", "position": [35, 0, 10], "scale": [2, 2, 2],
   "components": [{"type": "SphereCollider", "center": [0, 1, 0]}]},
  {"name": "Quad", "position": [40, 0, 10], "scale": [2, 2, 1], "components": [{"type": "MeshCollider"}]},
  {"name": "TurnedQuad", "position": [45, 3, 10], "euler": [30, 60, 0], "scale": [3, 1, 1],
   "components": [{"type": "MeshCollider"}]},
  {"name": "Globe", "position": [50, 0, 10], "components": [{"type": "MeshCollider"}]},
  {"name": "TurnedGlobe", "position": [55, 2, 10], "euler": [10, 70, 20], "scale": [3, 3, 3],
   "components": [{"type": "MeshCollider"}]},
  {"name": "Ghost", "position": [60, 0, 10], "components": [{"type": "SphereCollider", "isTrigger": true}]},
  {"name": "Behind", "position": [60, 0, 12], "components": [{"type": "BoxCollider"}]},
  {"name": "Row", "position": [70, 0, 0], "children": [
    {"name": "Row1", "position": [0, 0, 10], "components": [{"type": "SphereCollider"}]},
    {"name": "Row2", "position": [0, 0, 13], "components": [{"type": "SphereCollider"}]},
    {"name": "Row3", "position": [0, 0, 16], "components": [{"type": "SphereCollider"}]}]},
  {"name": "Shell", "position": [80, 0, 10], "components": [{"type": "SphereCollider", "radius": 1}]},
  {"name": "Beyond", "position": [80, 0, 13], "components": [{"type": "BoxCollider"}]},
  {"name": "Cell", "position": [90, 0, 10], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "MeshRow", "position": [100, 0, 0], "children": [
    {"name": "NearQuad", "position": [0, 0, 10], "components": [{"type": "MeshCollider"}]},
    {"name": "FarQuad", "position": [0, 0, 12], "components": [{"type": "MeshCollider"}]},
    {"name": "RowCrate", "position": [0, 0, 14], "components": [{"type": "BoxCollider"}]}]}
]})";

class RaycastTest : public test::EngineFixture {
  protected:
    // The scene text gives its MeshColliders no mesh, so they get theirs here. A MeshCollider
    // added to the scene also has to be added to one of these lists before a ray can be expected
    // to hit it.
    void SetUp() override {
        EngineFixture::SetUp();
        LoadText(kRayScene);
        for (const char* name : {"Quad", "TurnedQuad", "MeshRow/NearQuad", "MeshRow/FarQuad"})
            Find(name)->Get<MeshCollider>()->mesh = test::MakeQuad();
        // Both globes share one mesh though they differ in scale and rotation, so a correct hit
        // depends on each object's own transform.
        const MeshPtr globe = test::UvSphere::Make();
        for (const char* name : {"Globe", "TurnedGlobe"}) Find(name)->Get<MeshCollider>()->mesh = globe;
    }
};

// One ray and what it should meet. A row that expects no hit stops after the null hitObject, and
// the fields it leaves out are never read.
struct RayCase {
    const char* label;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    const char* hitObject;  // null: no hit
    ColliderKind kind;
    // Measured in world units along the normalised direction, so it doesn't change with the length
    // of direction.
    float distance;
    Vec3 normal;
};

// Expected distances follow from scale, size and position. OffsetBall's centre (0, 1, 0) doubles
// to y = 2 and its radius to 1, so a ray from z = 0 meets it at 10 - 1 = 9. Ghost is a trigger, so
// the ray goes on to Behind, whose front face is at 12 - 0.5 = 11.5. From z = 11.6, the front of
// Row2 at 12.5 is 0.9 away. The huge and tiny directions overflow or vanish when squared as
// floats, yet still have to hit.
const RayCase kRayCases[] = {
    {"sphere head-on", {0, 0, 0}, {0, 0, 1}, 100, "Ball", ColliderKind::Sphere, 9.5f, {0, 0, -1}},
    {"direction need not be unit length",
     {0, 0, 0},
     {0, 0, 5},
     100,
     "Ball",
     ColliderKind::Sphere,
     9.5f,
     {0, 0, -1}},
    {"from inside a sphere: no hit", {0, 0, 10}, {0, 0, 1}, 100, nullptr},
    {"from inside a sphere: on to what lies beyond",
     {80, 0, 10},
     {0, 0, 1},
     100,
     "Beyond",
     ColliderKind::Box,
     2.5f,
     {0, 0, -1}},
    // 0.499 off the axis of a 0.5 sphere: it enters sqrt(0.25 - 0.499^2) before the centre plane.
    {"sphere grazed just inside",
     {0.499f, 0, 0},
     {0, 0, 1},
     100,
     "Ball",
     ColliderKind::Sphere,
     9.968393f,
     {0.998f, 0, -0.063213f}},
    {"sphere grazed just outside", {0.501f, 0, 0}, {0, 0, 1}, 100, nullptr},
    {"sphere missed", {0, 0, 0}, {0, 1, 0}, 100, nullptr},
    {"sphere behind the origin", {0, 0, 20}, {0, 0, 1}, 100, nullptr},
    {"box face", {10, 0, 0}, {0, 0, 1}, 100, "Crate", ColliderKind::Box, 9.5f, {0, 0, -1}},
    {"box top from above", {10, 5, 10}, {0, -1, 0}, 100, "Crate", ColliderKind::Box, 4.5f, {0, 1, 0}},
    {"box near its edge", {10.99f, 0, 0}, {0, 0, 1}, 100, "Crate", ColliderKind::Box, 9.5f, {0, 0, -1}},
    {"box missed past its edge", {11.01f, 0, 0}, {0, 0, 1}, 100, nullptr},
    // Turned 45 degrees: the face met has normal (1, 0, -1)/sqrt 2 and lies 0.5 from the centre.
    {"turned box",
     {20.2f, 0, 0},
     {0, 0, 1},
     100,
     "TiltedCrate",
     ColliderKind::Box,
     10 - (0.5f / 0.70710678f - 0.2f),
     {0.70710678f, 0, -0.70710678f}},
    {"from inside a box: no hit", {90, 0, 10}, {1, 0, 0}, 100, nullptr},
    {"scaled sphere", {30, 0, 0}, {0, 0, 1}, 100, "BigBall", ColliderKind::Sphere, 9, {0, 0, -1}},
    {"scaled sphere with a scaled centre",
     {35, 2, 0},
     {0, 0, 1},
     100,
     "OffsetBall",
     ColliderKind::Sphere,
     9,
     {0, 0, -1}},
    {"scaled quad, front", {40, 0, 0}, {0, 0, 1}, 100, "Quad", ColliderKind::Mesh, 10, {0, 0, -1}},
    {"scaled quad, back", {40, 0, 20}, {0, 0, -1}, 100, "Quad", ColliderKind::Mesh, 10, {0, 0, 1}},
    {"scaled quad missed past its edge", {41.01f, 0, 0}, {0, 0, 1}, 100, nullptr},
    {"trigger passed through", {60, 0, 0}, {0, 0, 1}, 100, "Behind", ColliderKind::Box, 11.5f, {0, 0, -1}},
    {"nearest of several", {70, 0, 0}, {0, 0, 1}, 100, "Row1", ColliderKind::Sphere, 9.5f, {0, 0, -1}},
    {"nearest of several, from between them",
     {70, 0, 11.6f},
     {0, 0, 1},
     100,
     "Row2",
     ColliderKind::Sphere,
     0.9f,
     {0, 0, -1}},
    {"nearest of several, backwards",
     {70, 0, 20},
     {0, 0, -1},
     100,
     "Row3",
     ColliderKind::Sphere,
     3.5f,
     {0, 0, 1}},
    // Two meshes and a box in a row: the nearest wins, a mesh before a box, a box before two meshes,
    // and two meshes either way.
    {"nearest of several meshes", {100, 0, 0}, {0, 0, 1}, 100, "NearQuad", ColliderKind::Mesh, 10, {0, 0, -1}},
    {"a mesh before a box", {100, 0, 11}, {0, 0, 1}, 100, "FarQuad", ColliderKind::Mesh, 1, {0, 0, -1}},
    {"a box before two meshes", {100, 0, 20}, {0, 0, -1}, 100, "RowCrate", ColliderKind::Box, 5.5f, {0, 0, 1}},
    {"nearest of several meshes, backwards",
     {100, 0, 13},
     {0, 0, -1},
     100,
     "FarQuad",
     ColliderKind::Mesh,
     1,
     {0, 0, 1}},
    {"stops short of maxDistance", {0, 0, 0}, {0, 0, 1}, 9.4f, nullptr},
    {"reaches within maxDistance",
     {0, 0, 0},
     {0, 0, 1},
     9.6f,
     "Ball",
     ColliderKind::Sphere,
     9.5f,
     {0, 0, -1}},
    {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, nullptr},
    {"zero maxDistance", {0, 0, 0}, {0, 0, 1}, 0, nullptr},
    {"negative maxDistance", {0, 0, 0}, {0, 0, 1}, -5, nullptr},
    {"infinite maxDistance", {0, 0, 0}, {0, 0, 1}, kInf, nullptr},
    {"not-a-number maxDistance", {0, 0, 0}, {0, 0, 1}, kNaN, nullptr},
    {"not-a-number origin", {kNaN, 0, 0}, {0, 0, 1}, 100, nullptr},
    {"infinite direction", {0, 0, 0}, {0, 0, kInf}, 100, nullptr},
    {"huge direction", {0, 0, 0}, {0, 0, 3e38f}, 100, "Ball", ColliderKind::Sphere, 9.5f, {0, 0, -1}},
    {"tiny direction", {0, 0, 0}, {0, 0, 1e-30f}, 100, "Ball", ColliderKind::Sphere, 9.5f, {0, 0, -1}},
};

TEST_F(RaycastTest, HitsTheNearestSurfaceAlongTheRay) {
    for (const RayCase& c : kRayCases) {
        SCOPED_TRACE(c.label);
        const std::optional<RaycastHit> hit = Physics::Raycast(c.origin, c.direction, c.maxDistance);
        if (c.hitObject == nullptr) {
            // The message reads hit only when the expectation fails, which is when a hit exists.
            EXPECT_FALSE(hit.has_value()) << "hit " << hit->collider->Object()->Path();
            continue;
        }
        // A failed ASSERT leaves the whole test, so the rows after it aren't run; the lines below
        // would otherwise dereference an empty hit.
        ASSERT_TRUE(hit.has_value());
        ASSERT_NE(hit->collider, nullptr);
        EXPECT_EQ(hit->collider->Object()->Name(), c.hitObject);
        EXPECT_EQ(hit->kind, c.kind);
        EXPECT_EQ(hit->collider->Kind(), c.kind);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        const Vec3 d = c.direction;
        // Dividing by the largest component first keeps normalize in range: 3e38 squared overflows
        // a float and 1e-30 squared rounds to 0, while both become (0, 0, 1) after the division. A
        // zero direction would divide by 0 here, but its row expects no hit and has already moved
        // on.
        const Vec3 unit = glm::normalize(d / std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}));
        // Ties the point to the distance: it must lie that far along the unit direction, even when
        // direction itself is five long.
        EXPECT_NEAR(glm::distance(hit->point, c.origin + unit * c.distance), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(hit->normal, glm::normalize(c.normal)), 0, 1e-3f)
            << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
        EXPECT_EQ(hit->hasUv, c.kind == ColliderKind::Mesh);
    }
}

// Texture-coordinate cases: a ray from `from` to `target`, both in the object's own space.
struct UvCase {
    const char* label;
    const char* object;
    Vec3 target;
    Vec3 from;
    Vec2 uv;
};

// On the uv sphere: u = atan2(nz, nx) / 2pi + 0.5, v = asin(ny) / pi + 0.5 at each vertex.
Vec2 SphereUv(Vec3 n) {
    // Callers pass surface points of length 0.5, and asin needs a unit vector: at a pole ny would
    // be 0.5 and give 30 degrees instead of 90. Columns 0 and kSegments are unsuited, since atan2
    // can't tell u = 0 from u = 1 there.
    n = glm::normalize(n);
    return {std::atan2(n.z, n.x) / 6.2831855f + 0.5f, std::asin(n.y) / 3.1415927f + 0.5f};
}
// Aims from four times the vertex's distance straight at the centre, so the ray starts outside, at
// radius 2, and meets the surface at the vertex itself. Vertex (4, 5) should give u = 5 / 32 =
// 0.15625 and v = 4 / 16 = 0.25. Several triangles share the vertex, and whichever is reported
// must yield the same uv.
UvCase SphereVertex(const char* label, const char* object, int k, int j) {
    const Vec3 p = 0.5f * test::UvSphere::Direction(k, j);
    return {label, object, p, 4.0f * p, SphereUv(p)};
}
// The centre of the triangle (k, j), (k, j + 1), (k + 1, j + 1): the mean of its corners' uvs.
UvCase SphereCentroid(const char* label, const char* object, int k, int j) {
    using S = test::UvSphere;
    // These corners match the first triangle of each quad in UvSphere::Make, so changing the
    // diagonal there changes the expected uv. Their mean lies on the flat triangle, a little
    // inside the sphere, where uv is interpolated linearly; SphereUv would follow the curve and be
    // slightly off. For (6, 9), u = 29 / 96 = 0.3021 and v = 19 / 48 = 0.3958. k + 1 has to stay
    // below kRings, as the cap at the pole is built from other triangles.
    const Vec3 p = 0.5f * (S::Direction(k, j) + S::Direction(k, j + 1) + S::Direction(k + 1, j + 1)) / 3.0f;
    const Vec2 uv((j + (j + 1) + (j + 1)) / (3.0f * S::kSegments), (k + k + (k + 1)) / (3.0f * S::kRings));
    return {label, object, p, 4.0f * p, uv};
}

// Covers flat and curved meshes, each both plain and with rotation and scale. Off-centre quad
// points tell the axes apart: (0.3, -0.2) plus 0.5 is uv (0.8, 0.3).
TEST_F(RaycastTest, MeshHitsCarryTheTextureCoordinateAtThePoint) {
    const UvCase cases[] = {
        {"quad centre", "Quad", {0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f}},
        {"quad, off centre", "Quad", {0.3f, -0.2f, 0}, {0.3f, -0.2f, -1}, {0.8f, 0.3f}},
        {"quad, near a corner, from behind", "Quad", {-0.45f, 0.45f, 0}, {-0.45f, 0.45f, 1}, {0.05f, 0.95f}},
        {"turned, scaled quad", "TurnedQuad", {0.3f, -0.2f, 0}, {0.1f, 0.1f, -1}, {0.8f, 0.3f}},
        SphereVertex("sphere vertex low", "Globe", 4, 5),
        SphereVertex("sphere vertex on the equator", "Globe", 8, 20),
        SphereVertex("sphere vertex high", "Globe", 12, 27),
        SphereCentroid("sphere triangle centre", "Globe", 6, 9),
        SphereCentroid("sphere triangle centre near the top", "Globe", 14, 30),
        SphereVertex("turned, scaled sphere vertex", "TurnedGlobe", 5, 13),
        SphereCentroid("turned, scaled sphere triangle centre", "TurnedGlobe", 9, 3),
    };
    for (const UvCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Transform& t = Find(c.object)->GetTransform();
        // Both ends go through the object's transform, so the ray strikes the same spot on the
        // mesh however the object is turned or scaled, and the expected uv needs no change.
        const Vec3 target = t.PointToWorld(c.target), from = t.PointToWorld(c.from);
        const auto hit = Physics::Raycast(from, target - from, 100);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->Object()->Name(), c.object);
        EXPECT_NEAR(glm::distance(hit->point, target), 0, 1e-4f);
        ASSERT_TRUE(hit->hasUv);
        EXPECT_NEAR(hit->uv.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit->uv.y, c.uv.y, 1e-4f);
        // A ray at a vertex may be credited to one of several triangles, so no exact index is
        // expected.
        EXPECT_GE(hit->triangleIndex, 0);
    }
}

TEST_F(RaycastTest, TheBakedReferenceMeshesGiveTheSameTextureCoordinates) {
    // The baker's quad and uv sphere, read through the asset library: the importer's v flip and the
    // mesh layout must agree with the shapes built here.
    LoadText(R"({"objects": [
      {"name": "BakedQuad", "position": [0, 0, 10], "components": [{"type": "MeshCollider", "mesh": "meshes/quad.glb"}]},
      {"name": "BakedGlobe", "position": [5, 0, 10], "euler": [0, 30, 0],
       "components": [{"type": "MeshCollider", "mesh": "meshes/uv_sphere.glb"}]}]})");
    // A missed v flip would turn the quad's 0.3 into 0.7; at the centre, 0.5 either way, it would
    // go unseen.
    const UvCase cases[] = {
        {"quad, off centre", "BakedQuad", {0.3f, -0.2f, 0}, {0.3f, -0.2f, -1}, {0.8f, 0.3f}},
        SphereVertex("sphere vertex", "BakedGlobe", 5, 11),
        SphereCentroid("sphere triangle centre", "BakedGlobe", 10, 22),
    };
    for (const UvCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Transform& t = Find(c.object)->GetTransform();
        const Vec3 target = t.PointToWorld(c.target), from = t.PointToWorld(c.from);
        const auto hit = Physics::Raycast(from, target - from, 100);
        ASSERT_TRUE(hit.has_value());
        ASSERT_TRUE(hit->hasUv);
        EXPECT_NEAR(hit->uv.x, c.uv.x, 1e-4f);
        EXPECT_NEAR(hit->uv.y, c.uv.y, 1e-4f);
    }
}

TEST_F(RaycastTest, TheWorldIsReachedThroughTheCurrentScene) {
    auto& world = CurrentScene().Service<PhysicsWorld>();
    // One per collider in kRayScene, children and the trigger included, so adding or removing one
    // there changes this number.
    EXPECT_EQ(world.ColliderCount(), 20u);
    // The same ray as the head-on row, sent to the world directly: it has to find the very
    // collider that sits on Ball.
    const auto direct = world.Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->collider, Find("Ball")->Get<Collider>());
}

}  // namespace
}  // namespace jw
