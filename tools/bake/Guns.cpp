// The five washer guns. Each has its origin in the hand (the top of the grip), points along +z and ends
// in its nozzle, and has its own silhouette so the player can tell them apart at a glance.
#include <cmath>

#include "Bake.hpp"
#include "Shapes.hpp"

namespace jw::bake {
namespace {

constexpr float kGap = 3.0f / 256.0f;
constexpr unsigned kSides = kAllFaces & ~(kTop | kBottom);

// A grip raked back like a pistol's, its top in the hand.
void Grip(Solids& s, float z, glm::vec2 size = {0.05f, 0.14f}) {
    s.Box(Place::At(0, -0.5f * size.y + 0.01f, z).Turned({1, 0, 0}, 15), {size.x, size.y, 0.07f},
          kAllFaces & ~kTop);
}

// A compact body with a flared bell nozzle and a hose fitting under the grip.
Gun Pistol() {
    Solids s;
    s.Box(Place::At(0, 0.03f, 0.03f), {0.07f, 0.13f, 0.18f});
    Grip(s, -0.02f);
    s.Cylinder(Place::At(0, -0.15f, -0.05f).Turned({1, 0, 0}, 15), 0.016f, 0.05f, 12, kBottomCap);
    s.Box(Place::At(0, -0.05f, 0.06f), {0.02f, 0.01f, 0.08f}, kAllFaces & ~kTop);
    s.Box(Place::At(0, -0.03f, 0.05f), {0.015f, 0.03f, 0.01f}, kSides);
    s.Cylinder(Place::At(0, 0.05f, 0.21f).AlongZ(), 0.018f, 0.18f, 14, kNoCaps);
    s.Frustum(Place::At(0, 0.05f, 0.325f).AlongZ(), 0.018f, 0.036f, 0.05f, 16, kTopCap, 0.012f);
    return {s.Pack(kGap), {0, 0.05f, 0.35f}};
}

// A long thin lance with a rear handle and a front trigger grip.
Gun Lance() {
    Solids s;
    s.Cylinder(Place::At(0, 0, 0).AlongZ(), 0.022f, 0.16f, 14, kBottomCap);
    s.Box(Place::At(0, 0, 0.1f), {0.05f, 0.06f, 0.06f});
    s.Box(Place::At(0, -0.09f, 0.1f).Turned({1, 0, 0}, 10), {0.035f, 0.12f, 0.05f}, kAllFaces & ~kTop);
    s.Cylinder(Place::At(0, 0, 0.3f).AlongZ(), 0.01f, 0.34f, 10, kNoCaps);
    s.Frustum(Place::At(0, 0, 0.495f).AlongZ(), 0.012f, 0.02f, 0.05f, 14, kTopCap);
    return {s.Pack(kGap), {0, 0, 0.52f}};
}

// Two barrels side by side over a wide body, with a shoulder stock behind.
Gun DoubleBarrel() {
    Solids s;
    s.Box(Place::At(0, 0.03f, 0.05f), {0.12f, 0.09f, 0.22f});
    s.Box(Place::At(0, 0.0f, -0.13f).Turned({1, 0, 0}, -8), {0.045f, 0.07f, 0.14f}, kAllFaces & ~kFront);
    Grip(s, -0.03f);
    for (float x : {-0.032f, 0.032f}) {
        s.Cylinder(Place::At(x, 0.05f, 0.26f).AlongZ(), 0.02f, 0.2f, 14, kNoCaps);
        s.Frustum(Place::At(x, 0.05f, 0.375f).AlongZ(), 0.026f, 0.022f, 0.03f, 14, kTopCap);
    }
    s.Box(Place::At(0, 0.075f, 0.26f), {0.02f, 0.012f, 0.2f}, kAllFaces & ~kBottom);
    return {s.Pack(kGap), {0, 0.05f, 0.39f}};
}

// A fat tank narrowing into a short flat fan nozzle, with a carrying handle on top and side fins.
Gun Turbo() {
    Solids s;
    s.Cylinder(Place::At(0, 0.04f, 0.05f).AlongZ(), 0.065f, 0.26f, 20, kBottomCap);
    s.Frustum(Place::At(0, 0.04f, 0.22f).AlongZ(), 0.065f, 0.03f, 0.08f, 20, kNoCaps);
    s.Cylinder(Place::At(0, 0.04f, 0.29f).AlongZ(), 0.03f, 0.06f, 14, kNoCaps);
    s.Box(Place::At(0, 0.04f, 0.335f), {0.09f, 0.02f, 0.03f});
    Grip(s, -0.01f, {0.055f, 0.13f});
    s.Box(Place::At(0, 0.14f, 0.05f), {0.03f, 0.025f, 0.16f});
    for (float z : {-0.02f, 0.12f}) s.Box(Place::At(0, 0.115f, z), {0.025f, 0.03f, 0.025f}, kSides);
    for (float x : {-0.07f, 0.07f}) s.Box(Place::At(x, 0.04f, 0.04f), {0.012f, 0.08f, 0.1f});
    return {s.Pack(kGap), {0, 0.04f, 0.35f}};
}

// Six barrels in a ring ahead of a drum, held together by two plates, with a front handle below.
Gun Rotary() {
    Solids s;
    s.Cylinder(Place::At(0, 0.04f, 0).AlongZ(), 0.062f, 0.12f, 20, kBottomCap);
    Grip(s, -0.02f);
    s.Box(Place::At(0, -0.04f, 0.22f), {0.03f, 0.1f, 0.035f}, kAllFaces & ~kTop);
    for (int i = 0; i < 6; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 6.0f;
        const float x = 0.03f * std::cos(angle), y = 0.04f + 0.03f * std::sin(angle);
        s.Cylinder(Place::At(x, y, 0.24f).AlongZ(), 0.011f, 0.36f, 10, kTopCap);
    }
    for (float z : {0.15f, 0.3f}) s.Cylinder(Place::At(0, 0.04f, z).AlongZ(), 0.048f, 0.015f, 20, kBothCaps);
    return {s.Pack(kGap), {0, 0.04f, 0.42f}};
}

}  // namespace

Gun MakeGun(int index) {
    static Gun (*const kMakers[kGunCount])() = {Pistol, Lance, DoubleBarrel, Turbo, Rotary};
    return kMakers[index]();
}

}  // namespace jw::bake
