// A scene object's place: local position, rotation and scale relative to its parent, and the world
// values computed through the parents. Spaces and angles follow platform/math/Math.hpp.
//
// The world values are kept from one query to the next until this object or one of its parents moves
// or the parent changes. A move marks the object and everything below it stale, so a query of an
// unmoved object is one flag, however much else moves, and a stale one multiplies down from its
// nearest kept parent, with the same products in the same order as computing them afresh.
#pragma once

#include <cstdint>

#include "platform/math/Math.hpp"

namespace jw {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    Vec3 LocalPosition() const { return localPosition_; }
    void LocalPosition(Vec3 p) {
        localPosition_ = p;
        Moved();
    }
    Quat LocalRotation() const { return localRotation_; }
    void LocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        Moved();
    }
    Vec3 LocalScale() const { return localScale_; }
    void LocalScale(Vec3 s) {
        localScale_ = s;
        Moved();
    }
    Vec3 LocalEuler() const { return math::ToEuler(localRotation_); }
    void LocalEuler(Vec3 degrees) {
        localRotation_ = math::Euler(degrees);
        Moved();
    }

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

    // A number that names the current world values: it changes whenever this object or a parent moves
    // or the parent changes, so a caller that kept the last one knows whether to look again.
    uint64_t WorldStamp() const { return Refresh(); }

    // Moves of watched transforms are counted: a system that keeps copies of some objects' world places
    // (the physics world, for colliders) watches them, and while the count stands still it knows that
    // none of them has moved without asking each. Watching a transform watches its parents too, the
    // ones it gains by re-parenting included, for as long as it lives.
    void Watch() const;
    static uint64_t WatchedMoves() { return watchedMoves_; }
    // The owner's parent changed (the scene object tells it).
    void ParentChanged();

    // Turns by Euler angles about the object's own axes (applied after the current rotation).
    void RotateLocal(Vec3 degrees) { LocalRotation(localRotation_ * math::Euler(degrees)); }
    void Translate(Vec3 worldDelta) { Position(Position() + worldDelta); }

  private:
    // The world values, brought up to date through the parents.
    struct World {
        Mat4 matrix{1.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const Transform* ParentTransform() const;
    void Moved() {
        localKept_ = false;
        if (watched_) ++watchedMoves_;
        if (fresh_) MarkStale();
    }
    // The local matrix, kept while the local values stand: a parent's move makes its children work
    // out their world values again, most of them from unchanged local ones.
    const Mat4& Local() const;
    // Marks this and every kept value below it stale. It stops at a stale one: a kept value's parents
    // are all kept (a query brings the parents up to date first), so below a stale one all are stale.
    void MarkStale() const;
    // Brings world_ up to date and returns the stamp that names its current value.
    uint64_t Refresh() const;
    const World& WorldValues() const {
        Refresh();
        return world_;
    }

    SceneObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable World world_;
    mutable Mat4 local_{1.0f};
    mutable bool localKept_ = false;  // local_ is LocalMatrix() of the current local values
    mutable Mat4 inverse_{1.0f};         // world_.matrix inverted, when inverseStamp_ is its stamp
    mutable uint64_t inverseStamp_ = 0;  // stamps start at 1, so 0 is none
    mutable bool fresh_ = false;  // world_ is up to date
    mutable uint64_t stamp_ = 0;
    mutable bool watched_ = false;
    static inline uint64_t watchedMoves_ = 0;
};

}  // namespace jw
