// The engine's math: glm types under our names, and the space and angle conventions every part of the
// game uses. World and local spaces are left-handed, x right, y up, z forward, in metres. A positive
// angle about y takes +z towards +x, about x takes +y towards +z, about z takes +x towards +y. Euler
// angles are degrees; Euler(x, y, z) applies z first, then x, then y.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace jw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA in 0..1, linear as the scenes give it.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
// The inverse of Euler: each angle in [0, 360), x taken in [-90, 90] before wrapping.
Vec3 ToEuler(const Quat& rotation);
Quat AngleAxis(float degrees, Vec3 axis);
// A rotation that looks along `forward` with `up` as near to up as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

constexpr Vec3 Forward() {
    return {0, 0, 1};
}
constexpr Vec3 Right() {
    return {1, 0, 0};
}
constexpr Vec3 Up() {
    return {0, 1, 0};
}

// Whole numbers the way the game shows them: halves go to the even neighbour.
float RoundHalfEven(float value);
int RoundToIntHalfEven(float value);

float Clamp01(float v);
// Inline: per-particle and per-pixel loops call it.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Wraps an angle in degrees into [-180, 180).
float WrapDegrees(float degrees);

}  // namespace math
}  // namespace jw
