// A scene object's place: local position, rotation and scale relative to its parent, and the world
// values computed through the parents. Spaces and angles follow platform/math/Math.hpp.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    void LocalPosition(Vec3 p) { localPosition_ = p; }
    Quat LocalRotation() const { return localRotation_; }
    void LocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    Vec3 LocalScale() const { return localScale_; }
    void LocalScale(Vec3 s) { localScale_ = s; }
    Vec3 LocalEuler() const { return math::ToEuler(localRotation_); }
    void LocalEuler(Vec3 degrees) { localRotation_ = math::Euler(degrees); }

    Vec3 Position() const;
    void Position(Vec3 world);
    Quat Rotation() const;
    void Rotation(Quat world);
    Vec3 Euler() const { return math::ToEuler(Rotation()); }
    void Euler(Vec3 degrees) { Rotation(math::Euler(degrees)); }
    // The product of the scales down the chain (exact for unrotated or uniformly scaled parents).
    Vec3 WorldScale() const;

    Vec3 Forward() const { return Rotation() * math::Forward(); }
    Vec3 Right() const { return Rotation() * math::Right(); }
    Vec3 Up() const { return Rotation() * math::Up(); }

    Mat4 LocalMatrix() const;
    Mat4 LocalToWorld() const;
    Mat4 WorldToLocal() const;
    Vec3 PointToWorld(Vec3 local) const;
    Vec3 PointToLocal(Vec3 world) const;
    Vec3 DirectionToWorld(Vec3 local) const { return Rotation() * local; }
    Vec3 DirectionToLocal(Vec3 world) const { return glm::inverse(Rotation()) * world; }

    // Turns by Euler angles about the object's own axes (applied after the current rotation).
    void RotateLocal(Vec3 degrees) { LocalRotation(localRotation_ * math::Euler(degrees)); }
    void Translate(Vec3 worldDelta) { Position(Position() + worldDelta); }

  private:
    const Transform* ParentTransform() const;

    SceneObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace jw
