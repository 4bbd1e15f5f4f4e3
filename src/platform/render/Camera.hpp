// The eye the scene is drawn from: a perspective camera looking along its object's forward (+z) axis,
// with a vertical field of view, clip distances and the colour the frame is cleared to. It also maps
// between screen pixels (origin bottom-left, y up) and the world, for aiming and for markers over
// world points; the matrices themselves are the renderer's.
#pragma once

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class Camera : public Component {
  public:
    static constexpr const char* kTypeName = "Camera";
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
    Color clearColor = {0.52f, 0.68f, 0.85f, 1.0f};

    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit length
        Vec3 PointAt(float distance) const { return origin + direction * distance; }
    };

    static void Describe(TypeBuilder<Camera>& t);

    // The first running camera in scene order; null when there is none.
    static Camera* Current();

    // The ray from the eye through a screen pixel, starting on the near plane. Without a size, the
    // screen's (Screen::Size()).
    Ray ScreenPointToRay(Vec2 screenPx) const;
    Ray ScreenPointToRay(Vec2 screenPx, Vec2 screenSize) const;
    // x and y in pixels from the bottom-left; z the distance in front of the camera in metres (negative
    // behind it, where x and y mean nothing).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;

  private:
    // tan of half the vertical field of view, kept to a usable range.
    float TanHalfFov() const;
};

}  // namespace jw
