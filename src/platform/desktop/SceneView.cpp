/*
 * Gathers the light and camera values for one frame. The light comes first because a scene without
 * a camera returns early, with its light filled in and the matrices still identity. With a camera,
 * position and rotation give the view, and the lens settings and frame size give the projection.
 */
#include "platform/desktop/SceneView.hpp"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

namespace {

Vec3 Rgb(Color c, float scale) {
    return Vec3(c.r, c.g, c.b) * scale;
}

}  // namespace

SceneView SceneView::Of(Scene& scene, int width, int height) {
    SceneView v;
    if (const Light* light = scene.FirstRunning<Light>()) {
        const Vec3 d = light->Direction();
        if (glm::length(d) > 1e-6f) v.lightDirection = glm::normalize(d);
        v.lightColor = Rgb(light->color, light->intensity);
        v.ambientColor = Rgb(light->ambientColor, light->ambientIntensity);
    } else {
        v.lightDirection = glm::normalize(v.lightDirection);
    }
    const Camera* camera = scene.FirstRunning<Camera>();
    if (camera == nullptr) return v;
    v.hasCamera = true;
    v.clearColor = camera->clearColor;
    const Transform& t = camera->GetTransform();
    v.eye = t.Position();
    v.right = t.Right();
    v.up = t.Up();
    v.forward = t.Forward();
    // The eye's own frame, without its scale: a scaled camera must not squash the picture.
    const Mat4 eyeToWorld = glm::translate(Mat4(1), v.eye) * glm::mat4_cast(t.Rotation());
    v.view = glm::inverse(eyeToWorld);
    const float fov = std::clamp(camera->fieldOfView, 0.01f, 179.0f) * math::kDegToRad;
    // At least one pixel each way, so a frame of height 0 does not divide by zero: 1280x0 gives
    // 1280.
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    const float nearClip = std::max(camera->nearClip, 1e-4f);
    // Far stays beyond near, since the projection divides by their difference: near 0.1 with far
    // 0.05 gives far 0.1001.
    const float farClip = std::max(camera->farClip, nearClip * 1.001f);
    // Left-handed: +z in front of the eye becomes GL's depth from -1 (near) to 1 (far).
    v.projection = glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
    // Vectors are columns, so the view applies first.
    v.viewProjection = v.projection * v.view;
    return v;
}

}  // namespace jw
