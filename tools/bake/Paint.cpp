// The clean look of every finish: a base colour with the detail that tells the material at a glance.
#include <cmath>

#include "Objects.hpp"
#include "Random.hpp"

namespace jw::bake {
namespace {

// Computes a colour from a point, its normal and a finish by formula alone, without reading an
// image. PaintColour picks the case, and the finishes used for walls, planting and paving drop
// through to Wall. Most cases build a brightness factor from noise, sines or Stripes and apply it
// to the base colour through Tone. The patterns are fixed in object space and measured in metres,
// so moving a solid within its object also changes which part of the pattern it shows. Each noise
// has its own seed, so layered patterns do not line up.
constexpr float kTau = 6.28318530717958647692f;

// `width` is a share of the period, not a length. Because of floor, negative x works too: x =
// -0.01 with period 0.15 gives f = 0.93, so the spacing holds across the origin.
float Stripes(float x, float period, float width) {
    const float f = x / period - std::floor(x / period);
    return f < width ? 1.0f : 0.0f;
}

// Factors may exceed 1, so light colours need the clamp: 0.95 * 1.1 = 1.045 becomes 1.
glm::vec3 Tone(glm::vec3 colour, float amount) {
    return glm::clamp(colour * amount, 0.0f, 1.0f);
}

glm::vec3 Wall(Finish finish, glm::vec3 colour, glm::vec3 p, glm::vec3 n) {
    const float along = std::abs(n.x) > std::abs(n.z) ? p.z : p.x;
    const float grain = SurfaceNoise(p, n, 12, 3, 21);
    if (finish == Finish::Brick) {
        // At along = 0.1, y = 0.1 the course is 1 (0.1 / 0.075 = 1.33), so x = 0.44 + 0.5 = 0.94,
        // still brick 0. Courses below y = 0 are shifted alternately too, as -1 % 2 is -1, which
        // counts as true.
        const int course = static_cast<int>(std::floor(p.y / 0.075f));
        const float x = along / 0.225f + (course % 2 ? 0.5f : 0.0f);
        const float bx = x - std::floor(x), by = p.y / 0.075f - static_cast<float>(course);
        if (bx < 0.05f || by < 0.12f) return Tone({0.8f, 0.78f, 0.72f}, 0.9f + 0.15f * grain);
        const float tone = 0.8f + 0.3f * Lattice(static_cast<int>(std::floor(x)), course, 4096, 22);
        return Tone(colour, tone * (0.85f + 0.3f * grain));
    }
    if (finish == Finish::Boards) {
        const float board = std::floor(along / 0.15f);
        const float edge = Stripes(along, 0.15f, 0.06f);
        const float tone = 0.85f + 0.25f * Lattice(static_cast<int>(board), 0, 4096, 23);
        // Scaling by 6 across and 0.4 up makes the streaks on upright faces 15 times longer than
        // they are wide.
        const float streak = SurfaceNoise({p.x * 6, p.y * 0.4f, p.z * 6}, n, 8, 2, 24);
        return Tone(colour, tone * (0.8f + 0.3f * streak) * (1 - 0.35f * edge));
    }
    if (finish == Finish::Hedge || finish == Finish::Leaves) {
        const float leaves = SurfaceNoise(p, n, 18, 4, 25), clumps = SurfaceNoise(p, n, 2.5f, 2, 26);
        return Tone(colour, 0.55f + 0.6f * leaves * (0.6f + 0.6f * clumps));
    }
    if (finish == Finish::Paving) {
        // Level faces are laid out in x and z, upright ones along the wall and up. The 0.3 added
        // below is half a slab, so a slab is centred on the origin and joints start at -0.3 and
        // 0.3.
        const float a = std::abs(n.y) > 0.5f ? p.x : along, b = std::abs(n.y) > 0.5f ? p.z : p.y;
        const float joint = std::max(Stripes(a + 0.3f, 0.6f, 0.025f), Stripes(b + 0.3f, 0.6f, 0.025f));
        const float slab = Lattice(static_cast<int>(std::floor((a + 0.3f) / 0.6f)),
                                   static_cast<int>(std::floor((b + 0.3f) / 0.6f)), 4096, 27);
        return Tone(colour, (0.85f + 0.2f * slab + 0.12f * grain) * (1 - 0.4f * joint));
    }
    // Concrete: fine aggregate and broad stains.
    return Tone(colour, 0.85f + 0.15f * grain + 0.1f * SurfaceNoise(p, n, 1.5f, 2, 28));
}

}  // namespace

float SurfaceNoise(glm::vec3 p, glm::vec3 n, float perMetre, int octaves, uint32_t seed) {
    const glm::vec3 a = glm::abs(n);
    glm::vec2 q = a.x >= a.y && a.x >= a.z ? glm::vec2(p.z, p.y)
                  : a.y >= a.z             ? glm::vec2(p.x, p.z)
                                           : glm::vec2(p.x, p.y);
    // Fbm repeats over the unit square; 32 cells of it span 32 / perMetre metres before it repeats.
    constexpr int kCells = 32;
    // With perMetre = 12, one metre covers 12 / 32 = 0.375 of the square, so the pattern repeats
    // after 2.67 m; at 150 it repeats after 0.21 m.
    q *= perMetre / static_cast<float>(kCells);
    return Fbm(q.x + 0.37f, q.y + 0.61f, kCells, octaves, seed);
}

glm::vec3 PaintColour(const PaintSpec& paint, glm::vec3 p, glm::vec3 n) {
    const glm::vec3 c = paint.colour;
    switch (paint.finish) {
        case Finish::Paint: {
            // A touch lighter on top, as a waxed car catches the sky.
            const float flake = SurfaceNoise(p, n, 90, 2, 31);
            return Tone(c, 0.92f + 0.08f * flake + 0.1f * std::max(n.y, 0.0f));
        }
        case Finish::Glass: {
            const float sky =
                glm::clamp(0.35f + 0.5f * n.y + 0.25f * std::sin(p.x * 2 + p.z * 1.3f), 0.0f, 1.0f);
            return glm::mix(c, glm::vec3(0.55f, 0.68f, 0.8f), 0.45f * sky);
        }
        case Finish::Rubber: {
            const float angle = std::atan2(p.y, std::abs(n.x) > 0.7f ? p.z : p.x);
            const float tread = std::abs(n.x) > 0.7f ? 0.0f : Stripes(angle, kTau / 48, 0.4f);
            return Tone(c, 0.9f - 0.35f * tread + 0.1f * SurfaceNoise(p, n, 40, 2, 32));
        }
        case Finish::Chrome: {
            const float band = 0.5f + 0.5f * std::sin(p.y * 40 + n.x * 3 + n.z * 2);
            return Tone(c, 0.75f + 0.35f * band);
        }
        case Finish::Metal:
            return Tone(c, 0.88f + 0.14f * SurfaceNoise({p.x, p.y * 0.05f, p.z}, n, 60, 2, 33));
        case Finish::Plastic:
        case Finish::Skin:
            return Tone(c, 0.93f + 0.09f * SurfaceNoise(p, n, 20, 3, 34));
        case Finish::Wood: {
            const float warp = SurfaceNoise(p, n, 3, 2, 35);
            const float along = std::abs(n.x) > 0.7f ? p.z : p.x;
            // On upright faces the grain repeats every 1 / 22 m (45 mm) of height, bent by the
            // warp. On level faces p.y is constant, leaving only the broad `along` term and the
            // warp.
            const float grain = 0.5f + 0.5f * std::sin(kTau * (p.y * 22 + along * 1.5f + warp * 3));
            return Tone(c, 0.82f + 0.16f * grain + 0.1f * warp);
        }
        case Finish::Stone: {
            const float speck = SurfaceNoise(p, n, 150, 2, 36);
            return Tone(c, (0.88f + 0.14f * SurfaceNoise(p, n, 4, 3, 37)) * (speck > 0.68f ? 0.72f : 1.0f));
        }
        case Finish::Bronze: {
            const float patina = SurfaceNoise(p, n, 6, 3, 38);
            return glm::mix(Tone(c, 0.9f + 0.2f * n.y), glm::vec3(0.32f, 0.55f, 0.45f), 0.35f * patina);
        }
        case Finish::Water: {
            // The rings centre on the object's own y axis and lie 2 pi / 28 = 0.22 m apart, so a
            // pool built off the origin would get off-centre ripples.
            const float ripple = 0.5f + 0.5f * std::sin(glm::length(glm::vec2(p.x, p.z)) * 28);
            return Tone(c, 0.85f + 0.25f * ripple);
        }
        case Finish::Fabric: {
            const float weave = Stripes(p.x + p.z, 0.012f, 0.5f) * 0.5f + Stripes(p.y, 0.012f, 0.5f) * 0.5f;
            return Tone(c, 0.85f + 0.15f * weave);
        }
        case Finish::Lamp:
            return glm::mix(c, glm::vec3(1), 0.3f * std::max(n.y, 0.0f) + 0.15f);
        case Finish::Bark: {
            const float ridges = SurfaceNoise({p.x * 8, p.y * 0.5f, p.z * 8}, n, 6, 3, 39);
            return Tone(c, 0.65f + 0.6f * ridges);
        }
        // A new Finish without a case here or in Wall comes out as concrete, and this default
        // stops compilers warning about the gap.
        default:
            return Wall(paint.finish, c, p, n);
    }
}

}  // namespace jw::bake
