// The washable objects as the game reads them: masks at one texel density, dirt only on the surface and
// only where a gun can reach, dirt kinds that differ, clean textures with colour, materials that name
// files that exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "AssetFixtures.hpp"
#include "platform/assets/ImageFile.hpp"
#include "platform/assets/MeshFile.hpp"

namespace jw::test {
namespace {

struct ObjectCase {
    const char* name;
    bool backed;  // stands against a wall on its +z side
    bool walkOn;  // players stand on it
};

const ObjectCase kObjects[] = {
    {"car_hatch", false, false},  {"car_sedan", false, false},  {"pickup", false, false},
    {"van", false, false},        {"motorbike", false, false},  {"bicycle", false, false},
    {"boat", false, false},       {"park_bench", false, false}, {"bronze_statue", false, false},
    {"fountain", false, false},   {"gnome", false, false},      {"fence_run", false, false},
    {"garage_door", true, false}, {"patio", false, true},
};
const char* const kDirt[] = {"mud", "moss", "rust", "droppings", "grime"};
constexpr float kTexelsPerMetre = 64;

void PrintTo(const ObjectCase& c, std::ostream* os) {
    *os << c.name;
}

MeshData Mesh(const std::string& name) {
    Result<MeshData> mesh = ReadGlb(BakedPath("meshes/" + name + ".glb"));
    EXPECT_TRUE(mesh.ok()) << mesh.error();
    return mesh.ok() ? std::move(mesh).value() : MeshData{};
}

ImageData Picture(const std::string& path) {
    Result<ImageData> image = ReadPng(BakedPath(path));
    EXPECT_TRUE(image.ok()) << image.error();
    return image.ok() ? std::move(image).value() : ImageData{};
}

bool Dirty(const ImageData& mask, int x, int y) {
    return mask.rgba[(size_t(y) * mask.width + x) * 4 + 1] > 127;
}

// The surface point under each texel centre of an n x n texture (texels off the surface stay unset).
struct Texel {
    bool onSurface = false;
    glm::vec3 position{0};
    glm::vec3 normal{0};
};

std::vector<Texel> SurfaceTexels(const MeshData& mesh, int n) {
    std::vector<Texel> texels(size_t(n) * n);
    const auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
        const glm::vec2 a = mesh.uvs[i] * float(n), b = mesh.uvs[j] * float(n), c = mesh.uvs[k] * float(n);
        const float area = edge(a, b, c);
        if (std::abs(area) < 1e-12f) continue;
        const glm::ivec2 lo = glm::max(glm::ivec2(glm::floor(glm::min(a, glm::min(b, c)))), glm::ivec2(0));
        const glm::ivec2 hi = glm::min(glm::ivec2(glm::ceil(glm::max(a, glm::max(b, c)))), glm::ivec2(n - 1));
        for (int y = lo.y; y <= hi.y; ++y) {
            for (int x = lo.x; x <= hi.x; ++x) {
                const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                Texel& texel = texels[size_t(y) * n + x];
                texel.onSurface = true;
                texel.position = mesh.positions[i] * w0 + mesh.positions[j] * w1 + mesh.positions[k] * w2;
                texel.normal =
                    glm::normalize(mesh.normals[i] * w0 + mesh.normals[j] * w1 + mesh.normals[k] * w2);
            }
        }
    }
    return texels;
}

// Whether the segment crosses any triangle of the mesh (plain, so it shares nothing with the baker).
bool Blocked(const MeshData& mesh, glm::vec3 from, glm::vec3 to) {
    const glm::vec3 d = to - from;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]], e1 = mesh.positions[mesh.indices[t + 1]] - a,
                        e2 = mesh.positions[mesh.indices[t + 2]] - a;
        const glm::vec3 pv = glm::cross(d, e2);
        const float det = glm::dot(e1, pv);
        if (std::abs(det) < 1e-12f) continue;
        const glm::vec3 tv = from - a;
        const float u = glm::dot(tv, pv) / det, v = glm::dot(d, glm::cross(tv, e1)) / det;
        const float s = glm::dot(e2, glm::cross(tv, e1)) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && s > 1e-4f && s < 1 - 1e-4f) return true;
    }
    return false;
}

class BakedObject : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(BakedObject, MasksFollowOneTexelDensity) {
    const MeshData mesh = Mesh(GetParam().name);
    const ImageData mask = Picture(std::string("textures/objects/") + GetParam().name + "_mud1.png");
    ASSERT_EQ(mask.width, mask.height);
    // Texels per metre over the whole surface: the square root of texel area over surface area.
    double uvArea = 0, worldArea = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i = mesh.indices[t], j = mesh.indices[t + 1], k = mesh.indices[t + 2];
        const glm::vec2 e1 = mesh.uvs[j] - mesh.uvs[i], e2 = mesh.uvs[k] - mesh.uvs[i];
        uvArea += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5 * mask.width * mask.width;
        worldArea += glm::length(glm::cross(mesh.positions[j] - mesh.positions[i],
                                            mesh.positions[k] - mesh.positions[i])) *
                     0.5;
    }
    const double density = std::sqrt(uvArea / worldArea);
    EXPECT_NEAR(density, kTexelsPerMetre, kTexelsPerMetre * 0.12) << "texels per metre";
    // No larger than it needs: a size 8 texels smaller could not hold the density.
    EXPECT_LT(density * (mask.width - 8) / mask.width, kTexelsPerMetre * 1.01);
}

TEST_P(BakedObject, DirtLiesOnlyOnTheSurfaceWhereAGunCanReachIt) {
    const ObjectCase& c = GetParam();
    const MeshData mesh = Mesh(c.name);
    const ImageData mask = Picture(std::string("textures/objects/") + c.name + "_grime1.png");
    const std::vector<Texel> texels = SurfaceTexels(mesh, mask.width);
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const glm::vec3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Gun points on ellipses 1 m and 3 m out from the footprint (in front only, for an object against a
    // wall), as high as the nozzle is when a player looks level or down.
    std::vector<glm::vec3> eyes;
    for (const glm::vec2 ring : {glm::vec2(1.0f, 1.4f), glm::vec2(3.0f, 1.4f), glm::vec2(1.0f, 1.0f)}) {
        const float out = ring.x;
        for (int i = 0; i < 48; ++i) {
            const float a = 6.2831853f * float(i) / 48;
            const glm::vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
            const glm::vec3 eye(centre.x + (half.x + out) * std::cos(a), ring.y,
                                centre.z + (half.z + out) * std::sin(a));
            if (!c.backed || eye.z < hi.z - 0.4f) eyes.push_back(eye);
        }
    }
    if (c.walkOn) eyes.push_back({(lo.x + hi.x) * 0.5f, hi.y + 1.6f, (lo.z + hi.z) * 0.5f});
    size_t dirty = 0, offSurface = 0, underneath = 0, sampled = 0, unseen = 0;
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (!Dirty(mask, x, y)) continue;
            ++dirty;
            const Texel& t = texels[size_t(y) * mask.width + x];
            if (!t.onSurface) {
                ++offSurface;
                continue;
            }
            underneath += t.normal.y < -0.7f && t.position.y < 0.05f;
            // Sample every 53rd dirty texel: is it in sight of some eye point?
            if (dirty % 53) continue;
            ++sampled;
            const glm::vec3 start = t.position + t.normal * 0.003f;
            const bool seen = std::any_of(eyes.begin(), eyes.end(), [&](glm::vec3 eye) {
                return glm::dot(eye - start, t.normal) > 0 && !Blocked(mesh, start, eye);
            });
            unseen += !seen;
        }
    }
    EXPECT_GT(dirty, 0u);
    EXPECT_EQ(offSurface, 0u) << "dirt in the gaps between islands can never be washed";
    EXPECT_EQ(underneath, 0u) << "dirt on faces resting on the ground";
    // The baker fires from other places as well (and from the nozzle, below the eyes), so a few texels
    // seen only from those may escape these rings.
    EXPECT_LE(unseen, sampled / 20 + 1) << "of " << sampled << " sampled dirty texels, none in sight";
}

TEST_P(BakedObject, DirtKindsAndVariantsDiffer) {
    const ObjectCase& c = GetParam();
    std::vector<std::vector<bool>> masks;
    std::vector<std::string> names;
    for (const char* dirt : kDirt) {
        for (int variant : {1, 2}) {
            names.push_back(std::string(dirt) + std::to_string(variant));
            const ImageData mask =
                Picture("textures/objects/" + std::string(c.name) + "_" + names.back() + ".png");
            std::vector<bool> bits;
            for (int y = 0; y < mask.height; ++y)
                for (int x = 0; x < mask.width; ++x) bits.push_back(Dirty(mask, x, y));
            masks.push_back(std::move(bits));
        }
    }
    for (size_t a = 0; a < masks.size(); ++a) {
        const size_t count = size_t(std::count(masks[a].begin(), masks[a].end(), true));
        EXPECT_GT(count, 150u) << names[a] << ": too little dirt to make a level";
        for (size_t b = a + 1; b < masks.size(); ++b) {
            size_t both = 0, either = 0;
            for (size_t i = 0; i < masks[a].size(); ++i)
                both += masks[a][i] && masks[b][i], either += masks[a][i] || masks[b][i];
            EXPECT_LT(double(both) / double(either), 0.9) << names[a] << " and " << names[b] << " look alike";
        }
    }
}

// A clean texture shows several distinct colours (paint, glass, tyres, trim), not one flat tone.
TEST_P(BakedObject, CleanTextureShowsColourAndDetail) {
    const ImageData clean = Picture(std::string("textures/objects/") + GetParam().name + "_clean.png");
    std::set<int> hues;
    double sum = 0, sumSquares = 0;
    for (size_t i = 0; i < clean.rgba.size(); i += 4) {
        const glm::vec3 c(clean.rgba[i], clean.rgba[i + 1], clean.rgba[i + 2]);
        hues.insert(int(c.x / 64) * 16 + int(c.y / 64) * 4 + int(c.z / 64));
        const double grey = (c.x + c.y + c.z) / 3;
        sum += grey, sumSquares += grey * grey;
    }
    const double n = double(clean.rgba.size() / 4), mean = sum / n;
    EXPECT_GE(hues.size(), 3u);
    EXPECT_GT(std::sqrt(sumSquares / n - mean * mean), 8.0) << "no detail";
}

TEST_P(BakedObject, MaterialsNameFilesThatExist) {
    for (std::string kind : {"clean", "mud", "moss", "rust", "droppings", "grime"}) {
        const std::string path = std::string("materials/objects/") + GetParam().name + "_" + kind + ".json";
        std::ifstream in(BakedPath(path));
        const nlohmann::json material = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(material.is_discarded()) << path;
        EXPECT_EQ(material["shader"], kind == "clean" ? "standard" : "dirty_surface") << path;
        for (const auto& [name, texture] : material["textures"].items()) {
            EXPECT_TRUE(std::filesystem::exists(BakedPath(texture.get<std::string>())))
                << path << " " << name;
        }
    }
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Objects, BakedObject, ::testing::ValuesIn(kObjects), kCaseName);

}  // namespace
}  // namespace jw::test
