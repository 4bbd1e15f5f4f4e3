// The baked textures: tiling materials, clean and dirt albedos, dirt masks, spray brushes and the
// dissolve noise. All noise is periodic over the unit square, so every picture here tiles.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "Bake.hpp"
#include "Random.hpp"

namespace jw::bake {
namespace {

constexpr int kMaterial = 512;
constexpr int kMask = 256;
constexpr int kBrush = 128;

glm::vec4 Shade(glm::vec3 colour, float amount) {
    return {glm::clamp(colour * amount, 0.0f, 1.0f), 1.0f};
}

// Concrete slabs, four by four per tile, with dark joints.
Image Ground() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float fine = Fbm(u, v, 64, 3, 11), broad = Fbm(u, v, 4, 4, 12);
        const float du = std::abs(u * 4 - std::round(u * 4)), dv = std::abs(v * 4 - std::round(v * 4));
        const float joint = std::min(du, dv) < 0.006f ? 0.6f : 1.0f;
        return Shade({0.62f, 0.6f, 0.56f}, (0.8f + 0.25f * broad + 0.15f * fine) * joint);
    });
    return image;
}

// Red bricks in running bond, 16 courses of 8 bricks per tile, light mortar.
Image Wall() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const int course = static_cast<int>(v * 16);
        const float x = u * 8 + (course % 2 ? 0.5f : 0.0f);
        const int brick = static_cast<int>(std::floor(x)) % 8;
        const float bx = x - std::floor(x), by = v * 16 - static_cast<float>(course);
        const float grain = Fbm(u, v, 32, 3, 21);
        if (bx < 0.04f || by < 0.09f) return Shade({0.78f, 0.76f, 0.72f}, 0.9f + 0.2f * grain);
        const float tone = 0.8f + 0.3f * Lattice(brick, course, 64, 22);
        return Shade({0.62f, 0.27f, 0.2f}, tone * (0.85f + 0.3f * grain));
    });
    return image;
}

// Sky-blue paint with a faint flake: the brightest of the clean surfaces.
Image CleanPaint() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        return Shade({0.36f, 0.64f, 0.94f},
                     0.95f + 0.08f * Fbm(u, v, 128, 2, 31) + 0.04f * Fbm(u, v, 8, 2, 32));
    });
    return image;
}

// Light brushed steel: noise stretched along u.
Image CleanMetal() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float streak = Fbm(u, v, 8, 256, 3, 41);
        return Shade({0.74f, 0.76f, 0.78f}, 0.88f + 0.18f * streak + 0.05f * Fbm(u, v, 8, 2, 42));
    });
    return image;
}

// Pale planks across v with a wavy grain.
Image CleanWood() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const int plank = static_cast<int>(v * 4);
        const float warp = Fbm(u, v, 4, 3, 51);
        const float grain = 0.5f + 0.5f * std::sin(6.2831853f * (v * 48 + warp * 3));
        const float edge = std::abs(v * 4 - std::round(v * 4)) < 0.01f ? 0.75f : 1.0f;
        const float tone = 0.9f + 0.15f * Lattice(plank, 0, 64, 52);
        return Shade({0.86f, 0.68f, 0.46f}, tone * (0.88f + 0.12f * grain) * edge);
    });
    return image;
}

// Light speckled granite.
Image CleanStone() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float speck = Fbm(u, v, 128, 2, 61);
        const float dark = speck > 0.68f ? 0.7f : 1.0f;
        return Shade({0.74f, 0.72f, 0.68f}, (0.9f + 0.12f * Fbm(u, v, 8, 3, 62)) * dark);
    });
    return image;
}

// The dirt albedos are all well below the clean ones in brightness, so the two read apart on screen.
Image DirtMud() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float clods = Fbm(u, v, 8, 5, 71);
        return Shade({0.3f, 0.2f, 0.11f}, 0.7f + 0.6f * clods);
    });
    return image;
}

Image DirtGrime() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float runs = Fbm(u, v, 64, 8, 3, 81), soot = Fbm(u, v, 16, 4, 82);
        return Shade({0.21f, 0.19f, 0.16f}, 0.65f + 0.35f * runs + 0.3f * soot);
    });
    return image;
}

Image DirtMoss() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float clumps = Fbm(u, v, 16, 4, 91), tufts = Fbm(u, v, 128, 2, 92);
        return Shade({0.16f, 0.31f, 0.08f}, 0.6f + 0.5f * clumps + 0.25f * tufts);
    });
    return image;
}

// Orange-brown flaking rust with darker pits.
Image DirtRust() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float flakes = Fbm(u, v, 32, 4, 93), pits = Fbm(u, v, 96, 2, 94);
        const glm::vec3 colour =
            glm::mix(glm::vec3(0.55f, 0.24f, 0.08f), glm::vec3(0.36f, 0.15f, 0.06f), flakes);
        return Shade(colour, pits > 0.7f ? 0.6f : 0.9f + 0.2f * flakes);
    });
    return image;
}

// Chalky white and grey splats with dark flecks: bird droppings.
Image DirtDroppings() {
    Image image(kMaterial, kMaterial);
    image.Fill([](float u, float v) {
        const float chalk = Fbm(u, v, 24, 3, 95), fleck = Fbm(u, v, 128, 2, 96);
        const glm::vec3 colour =
            glm::mix(glm::vec3(0.93f, 0.92f, 0.86f), glm::vec3(0.62f, 0.62f, 0.56f), chalk);
        return Shade(fleck > 0.72f ? glm::vec3(0.25f, 0.24f, 0.2f) : colour, 1.0f);
    });
    return image;
}

// Masks keep only green: 1 where dirty, 0 where clean; alpha is always opaque.
Image Mask(const std::vector<float>& dirt) {
    Image image(kMask, kMask);
    for (size_t i = 0; i < dirt.size(); ++i) image.pixels[i] = {0, dirt[i], 0, 1};
    return image;
}

std::vector<float> NoiseField(int cells, int octaves, uint32_t seed) {
    Image field(kMask, kMask);
    field.Fill([&](float u, float v) { return glm::vec4(Fbm(u, v, cells, octaves, seed)); });
    std::vector<float> values;
    for (const glm::vec4& p : field.pixels) values.push_back(p.x);
    return values;
}

// Dirty where the field is in its top `coverage` fraction, so the share of dirt is exact.
std::vector<float> Threshold(const std::vector<float>& field, float coverage) {
    std::vector<float> sorted(field);
    const auto cut = static_cast<size_t>(static_cast<float>(sorted.size()) * (1 - coverage));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(cut), sorted.end());
    const float level = sorted[cut];
    std::vector<float> dirt;
    for (float value : field) dirt.push_back(value >= level ? 1.0f : 0.0f);
    return dirt;
}

// A wavy band of grime along the top edge with runs of different lengths dripping down from it.
std::vector<float> Streaks() {
    std::vector<float> reach(kMask);  // how far down from the top each column is dirty, in v
    for (int x = 0; x < kMask; ++x)
        reach[x] = 0.1f + 0.06f * Fbm((static_cast<float>(x) + 0.5f) / kMask, 0, 8, 1, 3, 102);
    Rng rng(101);
    for (int x = 0; x < kMask;) {
        const int width = rng.Int(3, 10), gap = rng.Int(0, 6);
        const float length = rng.Range(0.25f, 0.9f);
        for (int column = x; column < std::min(x + width, kMask); ++column) {
            // Runs taper: their outer columns stop sooner.
            const float middle =
                static_cast<float>(std::min(column - x, x + width - 1 - column)) / (0.5f * width);
            reach[column] = std::max(reach[column], length * (0.75f + 0.25f * middle));
        }
        x += width + gap;
    }
    std::vector<float> dirt(size_t(kMask) * kMask, 0.0f);
    for (int y = 0; y < kMask; ++y) {
        for (int x = 0; x < kMask; ++x) {
            if ((static_cast<float>(y) + 0.5f) / kMask > 1 - reach[x]) dirt[size_t(y) * kMask + x] = 1;
        }
    }
    return dirt;
}

// Rows are bottom to top, so mask_half's dirty lower half (v < 0.5) is its first half of rows.
std::vector<float> LowerHalf() {
    std::vector<float> half(size_t(kMask) * kMask, 0.0f);
    std::fill(half.begin(), half.begin() + static_cast<std::ptrdiff_t>(half.size() / 2), 1.0f);
    return half;
}

// White brushes whose alpha is the coverage stamped into a mask.
Image Brush(bool soft) {
    Image image(kBrush, kBrush);
    constexpr float kRadius = kBrush * 0.5f - 1.0f;
    image.Fill([&](float u, float v) {
        const float r = glm::length(glm::vec2(u - 0.5f, v - 0.5f)) * kBrush;
        if (soft) {
            const float t = std::clamp(1 - (r / kRadius) * (r / kRadius), 0.0f, 1.0f);
            return glm::vec4(1, 1, 1, t * t);
        }
        return glm::vec4(1, 1, 1, std::clamp(kRadius - r + 0.5f, 0.0f, 1.0f));
    });
    return image;
}

// Grey noise with a flat histogram (every grey level about equally common), so a dissolve threshold
// moving linearly uncovers the surface at an even pace.
Image DissolveNoise() {
    const std::vector<float> field = NoiseField(8, 5, 131);
    std::vector<uint32_t> order(field.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return field[a] < field[b]; });
    Image image(kMask, kMask);
    for (size_t rank = 0; rank < order.size(); ++rank) {
        const float grey = static_cast<float>(rank) / static_cast<float>(order.size() - 1);
        image.pixels[order[rank]] = {grey, grey, grey, 1};
    }
    return image;
}

}  // namespace

std::vector<Job> TextureJobs() {
    const auto picture = [](const char* name, const char* kind, Image (*make)()) -> Job {
        return [=] { return PngAsset(std::string("textures/") + name + ".png", kind, make()); };
    };
    const auto mask = [](const char* name, std::vector<float> (*make)()) -> Job {
        return [=] { return PngAsset(std::string("textures/") + name + ".png", "mask", Mask(make())); };
    };
    return {
        picture("ground", "texture", Ground),
        picture("wall", "texture", Wall),
        picture("clean_paint", "texture", CleanPaint),
        picture("clean_metal", "texture", CleanMetal),
        picture("clean_wood", "texture", CleanWood),
        picture("clean_stone", "texture", CleanStone),
        picture("dirt_mud", "texture", DirtMud),
        picture("dirt_grime", "texture", DirtGrime),
        picture("dirt_moss", "texture", DirtMoss),
        picture("dirt_rust", "texture", DirtRust),
        picture("dirt_droppings", "texture", DirtDroppings),
        picture("brush_hard", "brush", [] { return Brush(false); }),
        picture("brush_soft", "brush", [] { return Brush(true); }),
        picture("noise", "texture", DissolveNoise),
        mask("mask_full", [] { return std::vector<float>(size_t(kMask) * kMask, 1.0f); }),
        mask("mask_blotches", [] { return Threshold(NoiseField(4, 4, 111), 0.5f); }),
        mask("mask_streaks", Streaks),
        mask("mask_half", LowerHalf),
        mask("mask_sparse", [] { return Threshold(NoiseField(12, 3, 121), 0.4f); }),
    };
}

Asset PngAsset(const std::string& path, const std::string& kind, const Image& image) {
    Asset asset{path, kind, EncodePng(image), {}};
    asset.facts["size"] = {static_cast<float>(image.width), static_cast<float>(image.height)};
    return asset;
}

}  // namespace jw::bake
