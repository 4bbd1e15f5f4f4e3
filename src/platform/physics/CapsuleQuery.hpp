// The capsule queries the character mover is built on: an upright capsule swept through the world,
// and the deepest overlap of a capsule at rest. Triggers are passed through.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

class Collider;

// Upright along world y. `height` is the whole length, caps included; it is never less than 2 radius.
struct Capsule {
    float radius = 0.5f;
    float height = 2.0f;
};

struct SweepHit {
    Vec3 point{0, 0, 0};   // where the capsule touches the surface
    Vec3 normal{0, 0, 0};  // away from the surface, against the motion
    float distance = 0;    // how far the capsule's centre travelled before touching
    Collider* collider = nullptr;
};

// How capsule queries meet boxes and spheres: exactly, in closed form (the default), or through the
// library's iterative convex cast and contact test as meshes are, which tests and benchmarks keep as the
// reference to compare with.
enum class CapsuleMethod { Exact, Library };

struct Penetration {
    Vec3 normal{0, 0, 0};  // the way out
    float depth = 0;
    Collider* collider = nullptr;
};

}  // namespace jw
