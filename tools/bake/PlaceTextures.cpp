// The four places' own looks: a tiling ground and wall texture each, the wall meshes with tiling
// coordinates, a large ground, and their materials. A street (asphalt, brick), a park (grass, hedge), a
// harbour (stone setts, quay blocks, water) and a back yard (lawn, board fence).
#include <fmt/core.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "Bake.hpp"
#include "Random.hpp"
#include "Shapes.hpp"

namespace jw::bake {
namespace {

constexpr int kSize = 512;
constexpr float kRepeatMetres = 2.0f;  // every place texture repeats every 2 m

glm::vec4 Shade(glm::vec3 colour, float amount) {
    return {glm::clamp(colour * amount, 0.0f, 1.0f), 1.0f};
}

float Fract(float x) {
    return x - std::floor(x);
}

// Asphalt with a fine aggregate and a worn white line along one edge of the tile.
Image Asphalt() {
    Image image(kSize, kSize);
    image.Fill([](float u, float v) {
        const float grit = Fbm(u, v, 128, 2, 201), wear = Fbm(u, v, 4, 3, 202);
        const glm::vec4 road = Shade({0.24f, 0.24f, 0.26f}, 0.8f + 0.25f * grit + 0.2f * wear);
        return u > 0.46f && u < 0.54f && Fract(v * 2) < 0.6f ? Shade({0.9f, 0.9f, 0.85f}, 0.8f + 0.2f * grit)
                                                             : road;
    });
    return image;
}

Image Grass() {
    Image image(kSize, kSize);
    image.Fill([](float u, float v) {
        const float blades = Fbm(u, v, 8, 128, 2, 211), patches = Fbm(u, v, 4, 3, 212);
        return Shade({0.28f, 0.52f, 0.2f}, 0.7f + 0.35f * blades + 0.25f * patches);
    });
    return image;
}

// Mown stripes a metre wide.
Image Lawn() {
    Image image(kSize, kSize);
    image.Fill([](float u, float v) {
        const float blades = Fbm(u, v, 128, 8, 2, 221), stripe = Fract(u * 2) < 0.5f ? 1.0f : 0.85f;
        return Shade({0.35f, 0.62f, 0.24f}, (0.75f + 0.3f * blades) * stripe);
    });
    return image;
}

// Blocks in running bond (setts, bricks, dressed stone): `rows` courses of `perRow` blocks a tile, each
// course shifted half a block, with joints and a tone per block.
struct Bond {
    int rows, perRow;
    glm::vec2 joint;  // joint widths as shares of a block, across and up
    glm::vec3 mortar, block;
    uint32_t seed;
};

Image RunningBond(const Bond& bond) {
    Image image(kSize, kSize);
    image.Fill([&](float u, float v) {
        const int course = static_cast<int>(v * static_cast<float>(bond.rows));
        const float x = u * static_cast<float>(bond.perRow) + (course % 2 ? 0.5f : 0.0f);
        const float grain = Fbm(u, v, 32, 3, bond.seed);
        if (Fract(x) < bond.joint.x || Fract(v * static_cast<float>(bond.rows)) < bond.joint.y)
            return Shade(bond.mortar, 0.9f + 0.2f * grain);
        const int index = static_cast<int>(std::floor(x)) % bond.perRow;
        const float tone = 0.8f + 0.3f * Lattice(index, course, bond.perRow, bond.rows, bond.seed + 1);
        return Shade(bond.block, tone * (0.85f + 0.3f * grain));
    });
    return image;
}

// Square granite setts, eight a tile, with dark joints.
Image Setts() {
    return RunningBond({8, 8, {0.06f, 0.06f}, {0.2f, 0.19f, 0.18f}, {0.55f, 0.53f, 0.5f}, 231});
}

Image Brick() {
    return RunningBond({26, 9, {0.04f, 0.12f}, {0.78f, 0.76f, 0.72f}, {0.6f, 0.26f, 0.19f}, 241});
}

// Big dressed stone blocks, four courses a tile.
Image QuayBlocks() {
    return RunningBond({4, 2, {0.015f, 0.03f}, {0.3f, 0.29f, 0.27f}, {0.62f, 0.6f, 0.55f}, 261});
}

Image Hedge() {
    Image image(kSize, kSize);
    image.Fill([](float u, float v) {
        const float leaves = Fbm(u, v, 48, 3, 251), clumps = Fbm(u, v, 6, 2, 252);
        return Shade({0.14f, 0.36f, 0.12f}, 0.5f + 0.6f * leaves * (0.6f + 0.6f * clumps));
    });
    return image;
}

// Upright boards 15 cm wide, stained brown.
Image Boards() {
    Image image(kSize, kSize);
    image.Fill([](float u, float v) {
        const float x = u * 13.3333f;
        const int board = static_cast<int>(x);
        const float edge = Fract(x) < 0.05f ? 0.6f : 1.0f;
        const float grain = Fbm(u, v, 64, 4, 3, 271);
        return Shade({0.5f, 0.34f, 0.2f},
                     (0.85f + 0.25f * Lattice(board, 0, 16, 272)) * (0.8f + 0.35f * grain) * edge);
    });
    return image;
}

Image Water() {
    Image image(kSize, kSize);
    image.Fill([](float u, float v) {
        const float ripple = Fbm(u, v, 16, 4, 4, 281), broad = Fbm(u, v, 3, 2, 282);
        return Shade({0.12f, 0.3f, 0.42f}, 0.75f + 0.4f * ripple + 0.2f * broad);
    });
    return image;
}

struct PlaceLook {
    const char* place;
    Image (*ground)();
    Image (*wall)();
    glm::vec3 wallSize;  // length, height, thickness
};

const PlaceLook kPlaces[] = {
    {"street", Asphalt, Brick, {10, 3, 0.3f}},
    {"park", Grass, Hedge, {10, 1.6f, 0.9f}},
    {"harbour", Setts, QuayBlocks, {10, 1.2f, 0.6f}},
    {"yard", Lawn, Boards, {10, 1.9f, 0.08f}},
};

Asset Material(const std::string& path, const std::string& texture) {
    const nlohmann::ordered_json json = {{"shader", "standard"},
                                         {"colors", {{"_Color", {1, 1, 1, 1}}}},
                                         {"textures", {{"_MainTex", texture}}}};
    const std::string text = json.dump(1) + "\n";
    return {path, "material", {text.begin(), text.end()}, {}};
}

Job Picture(std::string path, Image (*make)()) {
    return [path, make] { return PngAsset(path, "texture", make()); };
}

}  // namespace

std::vector<Job> PlaceJobs() {
    std::vector<Job> jobs;
    for (const PlaceLook& look : kPlaces) {
        const std::string p = look.place;
        for (const char* part : {"ground", "wall"}) {
            const std::string texture = fmt::format("textures/places/{}_{}.png", p, part);
            jobs.push_back(Picture(texture, std::string(part) == "ground" ? look.ground : look.wall));
            jobs.push_back(
                [=] { return Material(fmt::format("materials/places/{}_{}.json", p, part), texture); });
        }
        // A wall section on y = 0 along x, centred; its tops and ends show, its bottom never does.
        jobs.push_back([p, size = look.wallSize] {
            Solids s;
            s.Box(Place::At(0, size.y * 0.5f, 0), {size.x, size.y, size.z}, kAllFaces & ~kBottom);
            return MeshAsset("places/" + p + "_wall", s.Tiled(kRepeatMetres));
        });
    }
    jobs.push_back(Picture("textures/places/harbour_water.png", Water));
    jobs.push_back(
        [] { return Material("materials/places/harbour_water.json", "textures/places/harbour_water.png"); });
    // One large flat ground for every place, 80 by 40 m, with the textures' 2 m repeat.
    jobs.push_back([] { return MeshAsset("places/ground_large", FlatGrid({80, 40}, 40, 20, {40, 20})); });
    return jobs;
}

}  // namespace jw::bake
