// The baked meshes: reference shapes with exact texture coordinates (quad, sphere, ground, grid) and the
// washable props, whose parts are packed into one dirt-mask atlas.
#include <fmt/core.h>

#include <cmath>

#include "Bake.hpp"
#include "Objects.hpp"

namespace jw::bake {
namespace {

// Three texels of a 256-pixel mask between islands, so bilinear sampling never mixes two islands.
constexpr float kGap = 3.0f / 256.0f;
constexpr unsigned kNoBottom = kAllFaces & ~kBottom;

Mesh Quad() {
    Mesh mesh;
    mesh.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    mesh.normals.assign(4, {0, 0, -1});
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

void AppendVertex(Mesh& mesh, glm::dvec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(glm::vec3(normal * 0.5));
    mesh.normals.push_back(glm::vec3(normal));
    mesh.uvs.push_back(uv);
}

// u = atan2(nz, nx) / 2pi + 0.5 and v = asin(ny) / pi + 0.5 at every vertex. The seam column is doubled
// and its nz is a signed zero (-0 at u = 0, +0 at u = 1), so atan2 gives each copy its own u exactly.
// Each pole is one vertex (atan2(0, 0) = 0, so u = 0.5) fanned to the first ring.
Mesh UvSphere() {
    constexpr int kSegments = 32, kRings = 16;
    constexpr double kPi = 3.14159265358979323846;
    Mesh mesh;
    AppendVertex(mesh, {0, -1, 0}, {0.5f, 0.0f});
    for (int k = 1; k < kRings; ++k) {
        const double lat = -kPi / 2 + kPi * k / kRings;
        for (int j = 0; j <= kSegments; ++j) {
            const double lon = -kPi + 2 * kPi * j / kSegments;
            glm::dvec3 n(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
            if (j == 0 || j == kSegments) n = {-std::cos(lat), std::sin(lat), j == 0 ? -0.0 : 0.0};
            AppendVertex(mesh, n, {static_cast<float>(j) / kSegments, static_cast<float>(k) / kRings});
        }
    }
    AppendVertex(mesh, {0, 1, 0}, {0.5f, 1.0f});
    const auto ring = [](int k, int j) { return static_cast<uint32_t>(1 + (k - 1) * (kSegments + 1) + j); };
    const auto north = static_cast<uint32_t>(mesh.positions.size() - 1);
    for (int j = 0; j < kSegments; ++j) {
        mesh.indices.insert(mesh.indices.end(), {0u, ring(1, j), ring(1, j + 1)});
        for (int k = 1; k + 1 < kRings; ++k) {
            mesh.indices.insert(mesh.indices.end(), {ring(k, j), ring(k, j + 1), ring(k + 1, j + 1)});
            mesh.indices.insert(mesh.indices.end(), {ring(k, j), ring(k + 1, j + 1), ring(k + 1, j)});
        }
        mesh.indices.insert(mesh.indices.end(), {ring(kRings - 1, j), ring(kRings - 1, j + 1), north});
    }
    std::vector<Vertex> vertices;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        vertices.push_back({mesh.positions[i], mesh.normals[i], mesh.uvs[i]});
    }
    OrientTriangles(vertices, mesh.indices);
    return mesh;
}

// About 4.1 m long, nose at +z. Faces that rest on or sink into another part are left out.
Mesh Car() {
    Solids s;
    s.Box(Place::At(0, 0.65f, 0), {1.8f, 0.6f, 3.8f}, kNoBottom);
    // The cabin, side on: raked windscreen at the front, steeper rear window; it sits on the body.
    s.Extrusion(Place::At(0, 0, 0), {{-1.35f, 0.95f}, {0.75f, 0.95f}, {0.2f, 1.5f}, {-1.1f, 1.5f}}, 1.6f, 1u);
    for (float z : {-1.95f, 1.95f}) s.Box(Place::At(0, 0.42f, z), {1.84f, 0.18f, 0.2f}, kNoBottom);
    for (float x : {-0.6f, 0.6f}) {
        s.Cylinder(Place::At(x, 0.75f, 1.92f).AlongZ(), 0.1f, 0.04f, 16, kTopCap);
        s.Box(Place::At(x, 0.8f, -1.91f), {0.3f, 0.1f, 0.02f}, kAllFaces & ~kFront);
    }
    for (float x : {-0.82f, 0.82f}) {
        // Along x, the local top cap faces +x: the outer side of the right-hand wheels.
        const unsigned outer = x > 0 ? kTopCap : kBottomCap;
        for (float z : {-1.25f, 1.25f}) {
            s.Cylinder(Place::At(x, 0.36f, z).AlongX(), 0.36f, 0.26f, 24, outer);
            s.Cylinder(Place::At(x * 1.18f, 0.36f, z).AlongX(), 0.16f, 0.04f, 16, outer);
        }
    }
    return s.Pack(kGap);
}

// A park bench facing -z: slatted seat, back board on two rear posts, front legs and armrests.
Mesh Bench() {
    Solids s;
    for (float z : {-0.15f, 0.0f, 0.15f}) s.Box(Place::At(0, 0.45f, z), {1.6f, 0.05f, 0.13f});
    s.Box(Place::At(0, 0.77f, 0.2f), {1.6f, 0.36f, 0.04f});
    for (float x : {-0.72f, 0.72f}) {
        s.Box(Place::At(x, 0.21f, -0.17f), {0.06f, 0.42f, 0.06f}, kNoBottom & ~kTop);
        s.Box(Place::At(x, 0.485f, 0.245f), {0.06f, 0.97f, 0.05f}, kNoBottom);
        s.Box(Place::At(x * 1.06f, 0.68f, 0.0f), {0.06f, 0.04f, 0.47f});
        s.Box(Place::At(x * 1.06f, 0.565f, -0.19f), {0.05f, 0.19f, 0.05f}, kNoBottom & ~kTop);
    }
    return s.Pack(kGap);
}

// A figure with one arm raised, about 2.6 m tall on its plinth: the washable statue's shape.
Mesh Statue() {
    return BronzeStatue().solids.Pack(kGap);
}

// A bellied barrel with three hoops; the hoops' rings sit on the staves.
Mesh Barrel() {
    Solids s;
    s.Frustum(Place::At(0, 0.225f, 0), 0.28f, 0.31f, 0.45f, 28, kNoCaps);
    s.Frustum(Place::At(0, 0.675f, 0), 0.31f, 0.28f, 0.45f, 28, kTopCap);
    for (float y : {0.05f, 0.45f, 0.85f}) {
        const float r = 0.31f - 0.03f * std::abs(y - 0.45f) / 0.45f;
        s.Cylinder(Place::At(0, y, 0), r + 0.015f, 0.05f, 28, kNoCaps);
        s.Frustum(Place::At(0, y, 0), r + 0.015f, r + 0.015f, 0.05f, 28, kBothCaps, r);
    }
    return s.Pack(kGap);
}

// A 2 m picket fence section along x: two posts, two rails, eight pickets in front (-z).
Mesh Fence() {
    Solids s;
    for (float x : {-0.95f, 0.95f}) s.Box(Place::At(x, 0.6f, 0), {0.1f, 1.2f, 0.1f}, kNoBottom);
    for (float y : {0.3f, 0.9f})
        s.Box(Place::At(0, y, 0), {1.8f, 0.08f, 0.04f}, kAllFaces & ~(kLeft | kRight));
    for (int i = 0; i < 8; ++i) {
        const float x = -0.7f + 0.2f * static_cast<float>(i);
        // All faces: the backs show between the rails from the other side.
        s.Box(Place::At(x, 0.55f, -0.03f), {0.1f, 1.0f, 0.02f});
    }
    return s.Pack(kGap);
}

Mesh Wall() {
    Solids s;
    s.Box(Place::At(0, 1.5f, 0), {10, 3, 0.3f}, kNoBottom);
    return s.Pack(kGap);
}

}  // namespace

std::vector<Job> MeshJobs() {
    std::vector<Job> jobs = {
        [] { return MeshAsset("quad", Quad()); },
        [] { return MeshAsset("uv_sphere", UvSphere()); },
        [] { return MeshAsset("car", Car()); },
        [] { return MeshAsset("bench", Bench()); },
        [] { return MeshAsset("statue", Statue()); },
        [] { return MeshAsset("barrel", Barrel()); },
        [] { return MeshAsset("fence", Fence()); },
        // One texture repeat every 2 m.
        [] {
            return MeshAsset("ground", FlatGrid({20, 20}, 10, 10, glm::vec2(10)));
        },
        [] { return MeshAsset("wall", Wall()); },
        // 224 x 224 cells: 100 352 triangles, for physics benchmarks.
        [] {
            return MeshAsset("grid_100k", FlatGrid({10, 10}, 224, 224, glm::vec2(1)));
        },
    };
    for (int i = 0; i < kGunCount; ++i) {
        jobs.push_back([i] {
            const Gun gun = MakeGun(i);
            Asset asset = MeshAsset(fmt::format("gun_{}", i), gun.mesh);
            asset.facts["nozzle"] = {gun.nozzle.x, gun.nozzle.y, gun.nozzle.z};
            return asset;
        });
    }
    return jobs;
}

Asset MeshAsset(const std::string& name, const Mesh& mesh) {
    Asset asset = GlbAsset(name, mesh);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    asset.facts["min"] = {lo.x, lo.y, lo.z};
    asset.facts["max"] = {hi.x, hi.y, hi.z};
    asset.facts["triangles"] = {static_cast<float>(mesh.indices.size() / 3)};
    return asset;
}

Asset GlbAsset(const std::string& name, const Mesh& mesh) {
    return {"meshes/" + name + ".glb", "mesh", EncodeGlb(mesh, name), {}};
}

}  // namespace jw::bake
