// The baked meshes as the engine reads them: sizes, windings, texture layouts that a dirt mask can map
// one to one, the sphere's exact mapping, and guns that do not look alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "AssetFixtures.hpp"
#include "platform/assets/MeshFile.hpp"

namespace jw::test {
namespace {

// One row of the table that drives the tests below. The name is relative to the meshes folder,
// without extension, and may include a subfolder. unitAtlas decides whether the mesh also goes
// through the BakedAtlas suite.
struct MeshCase {
    const char* name;
    glm::vec3 minSize;  // bounding box extents, metres
    glm::vec3 maxSize;
    bool onGround;   // rests on y = 0
    bool unitAtlas;  // uvs inside the unit square, islands not overlapping (all but the tiled ground)
    // Share of the square the islands must cover. Objects of thin parts (tubes, pickets) cover less: their
    // islands keep a fixed gap in texels, and their mask size is held to one density instead.
    double minCovered = 0.3;
};

// Equal minimum and maximum sizes ask for an exact size, apart from a small rounding slack; the
// others give a range. Rows without a last number take the default minCovered.
const MeshCase kMeshes[] = {
    {"quad", {1, 1, 0}, {1, 1, 0}, false, true},
    {"uv_sphere", {1, 1, 1}, {1, 1, 1}, false, true},
    {"car", {1.6f, 1.2f, 3.8f}, {2.2f, 1.8f, 4.4f}, true, true},
    {"bench", {1.4f, 0.8f, 0.4f}, {1.9f, 1.1f, 0.7f}, true, true},
    {"statue", {0.8f, 2.0f, 0.8f}, {1.2f, 3.0f, 1.2f}, true, true},
    {"barrel", {0.55f, 0.8f, 0.55f}, {0.75f, 1.0f, 0.75f}, true, true},
    {"fence", {1.8f, 1.0f, 0.05f}, {2.2f, 1.3f, 0.2f}, true, true},
    {"ground", {20, 0, 20}, {20, 0, 20}, true, false},
    {"wall", {10, 3, 0.3f}, {10, 3, 0.3f}, true, true},
    {"grid_100k", {10, 0, 10}, {10, 0, 10}, true, true},
    {"car_hatch", {1.6f, 1.3f, 3.6f}, {1.9f, 1.7f, 4.2f}, true, true},
    {"car_sedan", {1.7f, 1.2f, 4.4f}, {2.0f, 1.6f, 5.0f}, true, true},
    {"pickup", {1.8f, 1.6f, 5.0f}, {2.1f, 1.9f, 5.6f}, true, true},
    {"van", {1.9f, 1.9f, 4.7f}, {2.3f, 2.3f, 5.3f}, true, true},
    {"motorbike", {0.5f, 0.9f, 1.8f}, {0.9f, 1.2f, 2.3f}, true, true, 0.15},
    {"bicycle", {0.5f, 0.9f, 1.6f}, {0.9f, 1.2f, 1.9f}, true, true, 0.05},
    {"boat", {1.8f, 2.0f, 5.0f}, {2.2f, 2.5f, 5.8f}, true, true},
    {"park_bench", {1.6f, 0.8f, 0.5f}, {2.0f, 1.1f, 0.8f}, true, true, 0.15},
    {"bronze_statue", {0.8f, 2.0f, 0.8f}, {1.2f, 3.0f, 1.2f}, true, true},
    {"fountain", {2.8f, 1.9f, 2.8f}, {3.4f, 2.5f, 3.4f}, true, true, 0.2},
    {"gnome", {0.3f, 0.7f, 0.25f}, {0.5f, 1.0f, 0.45f}, true, true, 0.15},
    {"fence_run", {5.8f, 1.0f, 0.05f}, {6.4f, 1.3f, 0.2f}, true, true, 0.1},
    {"garage_door", {2.8f, 2.4f, 0.2f}, {3.3f, 2.8f, 0.4f}, true, true},
    {"patio", {4.2f, 0.1f, 4.2f}, {4.6f, 0.2f, 4.6f}, true, true},
    {"lamp_post", {0.3f, 4.0f, 0.3f}, {0.6f, 4.6f, 0.6f}, true, true, 0.15},
    {"wheelie_bin", {0.5f, 0.9f, 0.6f}, {0.8f, 1.2f, 0.9f}, true, true},
    {"bollard", {0.15f, 0.7f, 0.15f}, {0.3f, 1.0f, 0.3f}, true, true},
    {"tree", {3.0f, 4.5f, 3.0f}, {4.5f, 6.0f, 4.5f}, true, true},
    {"flower_bed", {2.2f, 0.4f, 1.0f}, {2.6f, 0.6f, 1.4f}, true, true},
    {"mooring_bollard", {0.4f, 0.5f, 0.4f}, {0.7f, 0.8f, 0.7f}, true, true},
    {"crate", {0.7f, 0.7f, 0.7f}, {0.9f, 0.9f, 0.9f}, true, true},
    {"shed", {2.4f, 2.5f, 1.8f}, {2.8f, 3.0f, 2.2f}, true, true},
    {"planter", {0.6f, 1.0f, 0.6f}, {0.9f, 1.3f, 0.9f}, true, true},
    {"places/street_wall", {10, 3, 0.3f}, {10, 3, 0.3f}, true, false},
    {"places/park_wall", {10, 1.6f, 0.9f}, {10, 1.6f, 0.9f}, true, false},
    {"places/harbour_wall", {10, 1.2f, 0.6f}, {10, 1.2f, 0.6f}, true, false},
    {"places/yard_wall", {10, 1.9f, 0.08f}, {10, 1.9f, 0.08f}, true, false},
    {"places/ground_large", {80, 0, 40}, {80, 0, 40}, true, false},
    {"gun_0", {0.03f, 0.1f, 0.4f}, {0.2f, 0.3f, 0.6f}, false, true},
    {"gun_1", {0.03f, 0.1f, 0.4f}, {0.2f, 0.3f, 0.65f}, false, true},
    {"gun_2", {0.03f, 0.1f, 0.4f}, {0.2f, 0.3f, 0.6f}, false, true},
    {"gun_3", {0.03f, 0.1f, 0.4f}, {0.2f, 0.3f, 0.6f}, false, true},
    {"gun_4", {0.03f, 0.1f, 0.4f}, {0.2f, 0.3f, 0.6f}, false, true},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MeshCase. Without it, failures would show the struct's raw bytes instead of the mesh name.
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

// A failed read is recorded and gives an empty mesh, so the test carries on. Tests that would
// prove nothing on an empty mesh assert first that it has content.
MeshData Load(const std::string& name) {
    Result<MeshData> mesh = ReadGlb(BakedPath("meshes/" + name + ".glb"));
    EXPECT_TRUE(mesh.ok()) << mesh.error();
    return mesh.ok() ? std::move(mesh).value() : MeshData{};
}

// How many pixel centres of an n x n raster lie strictly inside more than one uv triangle, and what share
// of the square the triangles cover.
struct UvCoverage {
    // Counts pixels, not triangles: a pixel hit three times still adds one.
    size_t overlapping = 0;
    double covered = 0;
};

// Scales the uvs to pixels, scans the bounding box of each triangle and counts hits per pixel,
// then turns the counts into the two results.
UvCoverage Rasterise(const MeshData& mesh, int n) {
    std::vector<uint8_t> hits(size_t(n) * n, 0);
    // Written as t + 2 < size because size - 2 would wrap round to a huge number for an empty
    // mesh.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec2 a = mesh.uvs[mesh.indices[t]] * float(n),
                        b = mesh.uvs[mesh.indices[t + 1]] * float(n);
        const glm::vec2 c = mesh.uvs[mesh.indices[t + 2]] * float(n);
        // Twice the signed area of the triangle p, q, r; the sign tells on which side of the line
        // p to q the point r lies. For (0, 0), (1, 0), (0, 1) it is 1.
        const auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        const float area = edge(a, b, c);
        // Triangles without area in the texture cover no pixel and would divide by zero below. The
        // absolute value keeps mirrored triangles, whose area is negative.
        if (std::abs(area) < 1e-9f) continue;
        // Clamped to the raster so that no uv can index outside hits: with n = 512, a uv of 1
        // scales to 512 and is cut back to 511.
        const glm::vec2 lo = glm::max(glm::floor(glm::min(a, glm::min(b, c))), glm::vec2(0));
        const glm::vec2 hi = glm::min(glm::ceil(glm::max(a, glm::max(b, c))), glm::vec2(float(n - 1)));
        for (int y = int(lo.y); y <= int(hi.y); ++y) {
            for (int x = int(lo.x); x <= int(hi.x); ++x) {
                const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                // Barycentric weights of a, b and c, which add up to 1. Dividing by the signed
                // area makes them positive inside the triangle for either winding.
                const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
                // The small margin leaves out centres lying on an edge, so two triangles that
                // share the edge do not count as overlapping. Stopping at 255 keeps the byte from
                // wrapping back to 0.
                if (w0 > 1e-6f && w1 > 1e-6f && w2 > 1e-6f && hits[size_t(y) * n + x] < 255)
                    ++hits[size_t(y) * n + x];
            }
        }
    }
    UvCoverage coverage;
    // The comparisons add 0 or 1, so covered is a pixel count here and becomes a share in the next
    // step: 131072 of 262144 pixels gives 0.5.
    for (uint8_t h : hits) coverage.overlapping += h > 1, coverage.covered += h > 0;
    coverage.covered /= double(hits.size());
    return coverage;
}

class BakedMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BakedMesh, HasItsSizeAndOutwardCounterClockwiseFaces) {
    const MeshCase& c = GetParam();
    const MeshData mesh = Load(c.name);
    ASSERT_FALSE(mesh.indices.empty());
    // Starts inside out, so the first vertex sets both corners.
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    for (int axis = 0; axis < 3; ++axis) {
        // The slack absorbs float rounding, which matters most where both limits are equal: a 10 m
        // wall passes from 9.9999 to 10.0001.
        EXPECT_GE(hi[axis] - lo[axis], c.minSize[axis] - 1e-4f) << "axis " << axis;
        EXPECT_LE(hi[axis] - lo[axis], c.maxSize[axis] + 1e-4f) << "axis " << axis;
    }
    if (c.onGround) {
        EXPECT_NEAR(lo.y, 0.0f, 1e-5f);
    }

    size_t wrongWay = 0, unnormalised = 0;
    // Counted rather than checked one by one, so that a bad mesh gives one failure and not one per
    // vertex.
    for (const glm::vec3& n : mesh.normals) unnormalised += std::abs(glm::length(n) - 1) > 1e-3f;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        // For example, a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) gives (0, 1, 0) x (1, 0, 0) =
        // (0, 0, -1), a face looking towards minus z.
        const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
        // Left-handed space: the side that sees a, b, c counter-clockwise is (c - a) x (b - a).
        const glm::vec3 front =
            glm::cross(mesh.positions[k] - mesh.positions[i], mesh.positions[j] - mesh.positions[i]);
        // Uses the sum of the three normals because on a curved surface a single one may lean well
        // away from the face. Zero counts as wrong too, which catches triangles without area.
        wrongWay += glm::dot(front, mesh.normals[i] + mesh.normals[j] + mesh.normals[k]) <= 0;
    }
    EXPECT_EQ(wrongWay, 0u) << "triangles facing away from their normals";
    EXPECT_EQ(unnormalised, 0u);
}

// A separate suite, so that it can run on fewer rows than BakedMesh.
class BakedAtlas : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BakedAtlas, UvLayoutMapsOneToOne) {
    const MeshData mesh = Load(GetParam().name);
    for (const glm::vec2& uv : mesh.uvs) {
        // Has to come before the raster check, which cuts off whatever lies outside the square and
        // would not notice it.
        ASSERT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << ", " << uv.y;
    }
    // An overlap shows only where it contains a pixel centre, and these are 1/512 of the square
    // apart.
    const UvCoverage coverage = Rasterise(mesh, 512);
    EXPECT_EQ(coverage.overlapping, 0u) << "mask texels shared by two places on the surface";
    // A packer that shrank the islands would waste most of the mask.
    EXPECT_GT(coverage.covered, GetParam().minCovered);
}

// Copies the matching rows in table order. The tiled ground and the meshes under places/ drop out,
// because their flag is false.
std::vector<MeshCase> Atlased() {
    std::vector<MeshCase> atlased;
    for (const MeshCase& c : kMeshes) {
        if (c.unitAtlas) atlased.push_back(c);
    }
    return atlased;
}

// Test names allow only letters, digits and underscores.
const auto kCaseName = [](const auto& info) {
    // "places/park_wall" becomes "places_park_wall". Names must stay unique after the replacement,
    // as GoogleTest rejects duplicates within a suite.
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
};
// The shared prefix does not clash, because the suite name is part of the full test name.
INSTANTIATE_TEST_SUITE_P(Meshes, BakedMesh, ::testing::ValuesIn(kMeshes), kCaseName);
INSTANTIATE_TEST_SUITE_P(Meshes, BakedAtlas, ::testing::ValuesIn(Atlased()), kCaseName);

// The ground tiles instead: one texture repeat every 2 m, u along x and v along z.
TEST(BakedMeshes, GroundRepeatsItsTextureEveryTwoMetres) {
    const MeshData mesh = Load("ground");
    ASSERT_FALSE(mesh.positions.empty());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // The ground runs from -10 to 10, so u runs from 0 to 10: x = 3 gives 6.5. Values above 1
        // are intended here, which is why this mesh is not in the atlas suite.
        EXPECT_NEAR(mesh.uvs[i].x, (mesh.positions[i].x + 10) / 2, 1e-4f);
        EXPECT_NEAR(mesh.uvs[i].y, (mesh.positions[i].z + 10) / 2, 1e-4f);
    }
}

TEST(BakedMeshes, SphereUvsFollowTheNormalMapping) {
    const MeshData mesh = Load("uv_sphere");
    ASSERT_FALSE(mesh.positions.empty());
    std::vector<float> us, vs;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3 n = mesh.normals[i];
        // Both angles are mapped to 0..1: a normal of (1, 0, 0) gives u = 0.5 and v = 0.5, and (0,
        // 0, 1) gives u = 0.75. At the seam the sign of n.z decides, even for a zero, since atan2
        // returns minus pi for -0 and plus pi for +0 when x is negative. The doubled seam vertices
        // therefore need normals that differ in that sign.
        const float u = std::atan2(n.z, n.x) / 6.2831855f + 0.5f, v = std::asin(n.y) / 3.1415927f + 0.5f;
        EXPECT_NEAR(mesh.uvs[i].x, u, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(mesh.uvs[i].y, v, 1e-4f) << "vertex " << i;
        EXPECT_NEAR(glm::length(mesh.positions[i]), 0.5f, 1e-5f);
        // A sphere of radius 0.5 around the origin has its unit normal at twice the position, so
        // this pins the centre and the smooth shading together.
        EXPECT_NEAR(glm::length(mesh.positions[i] * 2.0f - n), 0.0f, 1e-5f);
        us.push_back(mesh.uvs[i].x);
        vs.push_back(mesh.uvs[i].y);
    }
    // 32 segments with the seam doubled and 16 rings, the poles included.
    std::sort(us.begin(), us.end());
    std::sort(vs.begin(), vs.end());
    // unique drops only adjacent equal values, hence the sorting. It compares exactly, so vertices
    // of one column must hold the very same u: 32 segments need 33 values, and 16 rings need 17.
    EXPECT_EQ(std::unique(us.begin(), us.end()) - us.begin(), 33);
    EXPECT_EQ(std::unique(vs.begin(), vs.end()) - vs.begin(), 17);
    EXPECT_EQ(us.front(), 0.0f);
    EXPECT_EQ(us.back(), 1.0f);
}

TEST(BakedMeshes, QuadCornersHaveTheirUvsAndFaceMinusZ) {
    const MeshData mesh = Load("quad");
    const std::pair<glm::vec3, glm::vec2> corners[] = {{{-0.5f, -0.5f, 0}, {0, 0}},
                                                       {{0.5f, -0.5f, 0}, {1, 0}},
                                                       {{0.5f, 0.5f, 0}, {1, 1}},
                                                       {{-0.5f, 0.5f, 0}, {0, 1}}};
    for (const auto& [position, uv] : corners) {
        // Exact comparison is fine because 0.5 and 0 have no rounding error in float.
        const auto at = std::find(mesh.positions.begin(), mesh.positions.end(), position);
        ASSERT_NE(at, mesh.positions.end()) << position.x << ", " << position.y;
        const size_t i = size_t(at - mesh.positions.begin());
        EXPECT_EQ(mesh.uvs[i], uv);
        EXPECT_EQ(mesh.normals[i], glm::vec3(0, 0, -1));
    }
}

TEST(BakedMeshes, PhysicsGridHasAtLeastOneHundredThousandTriangles) {
    // Three indices make a triangle. A mesh that fails to load counts 0 and fails here as well.
    EXPECT_GE(Load("grid_100k").indices.size() / 3, 100000u);
}

// Side and front silhouettes on a shared frame; two guns alike in both would be hard to tell apart.
std::vector<bool> Silhouette(const MeshData& mesh) {
    constexpr int kCells = 48;
    // Both views in one list: the side view fills cells 0 to 2303 and the front view the next
    // 2304.
    std::vector<bool> cells(2 * kCells * kCells, false);
    const auto mark = [&](int view, float a, float b) {
        const int x = int(a * kCells), y = int(b * kCells);
        // Points outside the frame are dropped; without this test an x beyond the last column
        // would mark a cell in the next row.
        if (x >= 0 && x < kCells && y >= 0 && y < kCells)
            cells[size_t(view * kCells * kCells + y * kCells + x)] = true;
    };
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        // Marks sample points spread over the triangle instead of filling it exactly. s and r
        // weigh the second and third corners, and stopping r at 1 - s keeps the points inside.
        for (float s = 0; s <= 1; s += 0.05f) {
            for (float r = 0; r <= 1 - s; r += 0.05f) {
                const glm::vec3 p = mesh.positions[mesh.indices[t]] * (1 - s - r) +
                                    mesh.positions[mesh.indices[t + 1]] * s +
                                    mesh.positions[mesh.indices[t + 2]] * r;
                // The frame is the same for all guns, z from -0.15 to 0.65 and y from -0.3 to 0.3,
                // so differences in size and position count as well as shape. z = 0.25 maps to
                // 0.5, which is column 24.
                mark(0, (p.z + 0.15f) / 0.8f, (p.y + 0.3f) / 0.6f);
                mark(1, (p.x + 0.15f) / 0.3f, (p.y + 0.3f) / 0.6f);
            }
        }
    }
    return cells;
}

TEST(BakedMeshes, GunsHaveDistinctSilhouettesAndNozzlesAtTheFront) {
    std::ifstream in(BakedPath("manifest.json"));
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(manifest.is_discarded());
    std::vector<std::vector<bool>> shapes;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "gun_" + std::to_string(i);
        const MeshData mesh = Load(name);
        shapes.push_back(Silhouette(mesh));
        float front = -INFINITY;
        // Guns point along plus z, so the foremost vertex is the one with the greatest z.
        for (const glm::vec3& p : mesh.positions) front = std::max(front, p.z);
        const auto entry =
            std::find_if(manifest["files"].begin(), manifest["files"].end(),
                         [&](const auto& f) { return f["path"] == "meshes/" + name + ".glb"; });
        // Must stop here if the gun is not listed, because the entry is dereferenced next.
        ASSERT_NE(entry, manifest["files"].end());
        const auto nozzle = (*entry)["nozzle"].get<std::vector<float>>();
        // The manifest's nozzle position has to follow the mesh: within 5 mm of its front, and
        // below within 1 mm of the middle from side to side.
        EXPECT_NEAR(nozzle.at(2), front, 5e-3f) << name;
        EXPECT_NEAR(nozzle.at(0), 0.0f, 1e-3f) << name;
    }
    for (size_t a = 0; a < shapes.size(); ++a) {
        // Starting at a + 1 takes each pair once and never compares a gun with itself, which would
        // give 1.
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            size_t both = 0, either = 0;
            for (size_t k = 0; k < shapes[a].size(); ++k)
                both += shapes[a][k] && shapes[b][k], either += shapes[a][k] || shapes[b][k];
            // Cells marked in both shapes over cells marked in either: 600 of 800 is 0.75 and
            // already too alike. Two empty shapes give NaN, which fails too.
            EXPECT_LT(double(both) / double(either), 0.75)
                << "gun_" << a << " and gun_" << b << " look alike";
        }
    }
}

// Every file is a well-formed container: header, a JSON chunk, a binary chunk, all 4-byte aligned.
TEST(BakedMeshes, FilesAreWellFormedBinaryGltf) {
    for (const MeshCase& c : kMeshes) {
        const std::vector<uint8_t> bytes = ReadBytes(BakedPath(std::string("meshes/") + c.name + ".glb"));
        // 12 bytes of file header and two chunk headers of 8 bytes. Checked first because the
        // reads below do not test their bounds.
        ASSERT_GE(bytes.size(), 28u) << c.name;
        // Reads a little-endian number byte by byte, so the host's byte order does not matter. The
        // casts come before the shifts, as shifting a high byte by 24 in a signed int could
        // overflow.
        const auto u32 = [&](size_t at) {
            return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24;
        };
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "glTF") << c.name;
        EXPECT_EQ(u32(4), 2u) << c.name;
        EXPECT_EQ(u32(8), bytes.size()) << c.name;
        // The first chunk's length is at byte 12, its type at 16, and its data starts at 20.
        const uint32_t jsonLength = u32(12);
        EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 20), "JSON") << c.name;
        // A JSON length that is a multiple of 4 is what puts the binary chunk on a 4-byte
        // boundary, as 20 is one already.
        ASSERT_EQ(jsonLength % 4, 0u) << c.name;
        // Makes sure the second chunk's header lies inside the file before its type and length are
        // read.
        ASSERT_LE(20 + jsonLength + 8, bytes.size()) << c.name;
        // The length 4 is passed explicitly because the text would otherwise end at its zero byte
        // after three letters.
        EXPECT_EQ(std::string(bytes.begin() + 24 + jsonLength, bytes.begin() + 28 + jsonLength),
                  std::string("BIN\0", 4));
        // Nothing may follow the binary chunk: with 100 bytes of JSON and 60 of binary data the
        // file must be 20 + 100 + 8 + 60 = 188 bytes long.
        EXPECT_EQ(20 + jsonLength + 8 + u32(20 + jsonLength), bytes.size()) << c.name;
    }
}

}  // namespace
}  // namespace jw::test
