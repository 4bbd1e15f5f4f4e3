#include "platform/math/Math.hpp"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace jw::math {

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quat Euler(Vec3 d) {
    // glm's rotations turn +z towards +x about y, +y towards +z about x and +x towards +y about z, which
    // is exactly this engine's convention read in its left-handed space.
    const Quat qx = glm::angleAxis(d.x * kDegToRad, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(d.y * kDegToRad, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(d.z * kDegToRad, Vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
}  // namespace

Vec3 ToEuler(const Quat& q) {
    // For M = Ry * Rx * Rz: M[1][2] = -sin x, M[1][0] = cos x sin z, M[1][1] = cos x cos z,
    // M[0][2] = sin y cos x, M[2][2] = cos y cos x (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: where x, y and z go
    return glm::normalize(glm::quat_cast(m));
}

float RoundHalfEven(float value) {
    return std::nearbyint(value);
}
int RoundToIntHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float WrapDegrees(float degrees) {
    float w = std::fmod(degrees + 180.0f, 360.0f);
    if (w < 0) w += 360.0f;
    return w - 180.0f;
}

}  // namespace jw::math
