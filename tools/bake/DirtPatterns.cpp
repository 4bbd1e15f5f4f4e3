// Where each kind of dirt settles; see DirtPatterns.hpp.
#include "DirtPatterns.hpp"

#include <cmath>

#include "Random.hpp"

namespace jw::bake {
namespace {

bool Metallic(Finish finish) {
    return finish == Finish::Paint || finish == Finish::Metal || finish == Finish::Chrome ||
           finish == Finish::Bronze;
}

// Thrown up from the ground: thick below a wavy line, splashes above it, a film on what faces up.
bool Mud(uint32_t seed, glm::vec3 p, glm::vec3 n, float height) {
    const float line = (0.3f + 0.25f * SurfaceNoise(p, n, 1.2f, 2, seed)) * std::max(1.0f, height * 0.55f);
    const float splash = SurfaceNoise(p, n, 9, 3, seed + 1);
    if (p.y < line) return splash > 0.36f;
    if (n.y > 0.5f) return SurfaceNoise(p, n, 2.5f, 3, seed + 2) > 0.52f;
    return splash > 0.64f + 0.08f * (p.y - line);
}

// Grows on what faces up and near the ground, in soft clumps; a little on the sides.
bool Moss(uint32_t seed, glm::vec3 p, glm::vec3 n) {
    const float clumps = SurfaceNoise(p, n, 3.5f, 4, seed);
    if (n.y > 0.25f || p.y < 0.35f) return clumps > 0.46f - 0.12f * n.y;
    return clumps > 0.6f;
}

// Spots and runs on metal; only a few stains elsewhere.
bool Rust(uint32_t seed, glm::vec3 p, glm::vec3 n, Finish finish) {
    const float spots = SurfaceNoise(p, n, 6, 4, seed);
    const float runs = SurfaceNoise({p.x * 14, p.y * 0.8f, p.z * 14}, n, 3, 2, seed + 1);
    if (!Metallic(finish)) return spots > 0.66f;
    return spots > 0.5f || (std::abs(n.y) < 0.5f && runs > 0.6f);
}

// Splats from above: round on what faces up, dripping downwards on the sides.
bool Droppings(uint32_t seed, glm::vec3 p, glm::vec3 n) {
    constexpr float kCell = 0.22f;
    const glm::vec3 a = glm::abs(n);
    const glm::vec2 q = a.x >= a.y && a.x >= a.z ? glm::vec2(p.z, p.y)
                        : a.y >= a.z             ? glm::vec2(p.x, p.z)
                                                 : glm::vec2(p.x, p.y);
    const bool side = a.y < 0.5f;
    const float chance = n.y > 0.3f ? 0.75f : side ? 0.3f : 0.0f;
    const int cx = static_cast<int>(std::floor(q.x / kCell)), cy = static_cast<int>(std::floor(q.y / kCell));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            Rng rng(Hash(cx + dx, cy + dy, seed));
            if (rng.Uniform() > chance) continue;
            const glm::vec2 centre((static_cast<float>(cx + dx) + rng.Uniform()) * kCell,
                                   (static_cast<float>(cy + dy) + rng.Uniform()) * kCell);
            const float radius = rng.Range(0.04f, 0.09f);
            glm::vec2 d = (q - centre) / radius;
            // On a side the splat runs down: below its centre it reaches three times as far.
            if (side && d.y < 0) d.y /= 3.0f;
            const float wobble = 0.85f + 0.3f * SurfaceNoise(p, n, 40, 2, seed + 3);
            if (glm::dot(d, d) < wobble * wobble) return true;
        }
    }
    return false;
}

}  // namespace

bool Settles(Dirt dirt, int variant, const SurfaceTexel& texel, Finish finish, float height) {
    const uint32_t seed = 1000u + static_cast<uint32_t>(dirt) * 100u + static_cast<uint32_t>(variant) * 17u;
    const glm::vec3 p = texel.position, n = texel.normal;
    switch (dirt) {
        case Dirt::Mud:
            return Mud(seed, p, n, height);
        case Dirt::Moss:
            return Moss(seed, p, n);
        case Dirt::Rust:
            return Rust(seed, p, n, finish);
        case Dirt::Droppings:
            return Droppings(seed, p, n);
        case Dirt::Grime:
            // All over but for a few clean streaks the rain left.
            return SurfaceNoise({p.x * 3, p.y * 0.3f, p.z * 3}, n, 4, 3, seed) > 0.34f;
    }
    return false;
}

}  // namespace jw::bake
