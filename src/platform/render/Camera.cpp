/*
 * Converts between screen pixels and world space, and finds the current scene's camera. Both
 * directions pass through nx and ny, which run from -1 to 1 across the screen, and share
 * TanHalfFov and Aspect. A change to the projection in one has to be mirrored in the other, or
 * aiming and markers drift apart.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.hpp"
#include "platform/ui/Screen.hpp"

namespace jw {

namespace {
// A side under one pixel counts as 1, so a 0 by 0 window gives 1 instead of dividing by zero.
float Aspect(Vec2 size) {
    return std::max(size.x, 1.0f) / std::max(size.y, 1.0f);
}
}  // namespace

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClip", &Camera::nearClip);
    t.Field("farClip", &Camera::farClip);
    t.Field("clearColor", &Camera::clearColor);
}

Camera* Camera::Current() {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return nullptr;
    return scene->FirstRunning<Camera>();
}

float Camera::TanHalfFov() const {
    // A scene's 0 or 180 would make every ray the same or undefined.
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * math::kDegToRad);
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screenPx) const {
    return ScreenPointToRay(screenPx, Screen::Size());
}

Camera::Ray Camera::ScreenPointToRay(Vec2 screenPx, Vec2 screenSize) const {
    const Transform& t = GetTransform();
    const float w = std::max(screenSize.x, 1.0f);
    const float h = std::max(screenSize.y, 1.0f);
    const float tanHalf = TanHalfFov();
    // On an 800 pixel wide screen, x = 600 gives 2 * 600 / 800 - 1 = 0.5, halfway from the centre
    // to the right edge.
    const float nx = 2.0f * screenPx.x / w - 1.0f;
    const float ny = 2.0f * screenPx.y / h - 1.0f;
    const Vec3 forward = t.Forward();
    const Vec3 dir =
        glm::normalize(forward + t.Right() * (nx * tanHalf * Aspect(screenSize)) + t.Up() * (ny * tanHalf));
    // nearClip is measured along the forward axis, so a slanted ray starts further from the eye:
    // with a dot of 0.5, a nearClip of 0.1 puts the origin 0.2 away.
    return {t.Position() + dir * (nearClip / glm::dot(dir, forward)), dir};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToScreenPoint(world, Screen::Size());
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
    const Transform& t = GetTransform();
    const Vec3 offset = world - t.Position();
    const float depth = glm::dot(offset, t.Forward());
    // On the eye's plane the point has no screen position; nudge it off so the numbers stay finite.
    const float z = std::abs(depth) < 1e-6f ? (depth < 0 ? -1e-6f : 1e-6f) : depth;
    const float tanHalf = TanHalfFov();
    const float nx = glm::dot(offset, t.Right()) / (z * tanHalf * Aspect(screenSize));
    const float ny = glm::dot(offset, t.Up()) / (z * tanHalf);
    // Returns the true depth, not the nudged z, so a point exactly on the eye's plane still
    // reports 0.
    return {(nx + 1.0f) * 0.5f * screenSize.x, (ny + 1.0f) * 0.5f * screenSize.y, depth};
}

}  // namespace jw
