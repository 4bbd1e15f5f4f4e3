/*
 * Keeps world matrices, rotations and scales worked out lazily from local values. Setters change
 * only local values and mark the object and its descendants stale; the next query runs Refresh,
 * which climbs to the nearest fresh parent and multiplies back down. World-space setters first
 * convert their argument through the parent into local values.
 */
#include "platform/scene/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.hpp"

namespace jw {

const Transform* Transform::ParentTransform() const {
    const SceneObject* parent = owner_ ? owner_->Parent() : nullptr;
    return parent ? &parent->GetTransform() : nullptr;
}

Mat4 Transform::LocalMatrix() const {
    // Scale applies to a point first, then rotation, then translation: with position (5,0,0), no
    // rotation and scale 2, the point (1,0,0) lands at (7,0,0).
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const Mat4& Transform::Local() const {
    if (!localKept_) {
        local_ = LocalMatrix();
        localKept_ = true;
    }
    return local_;
}

uint64_t Transform::Refresh() const {
    // Stamps are unique across all transforms, so a caller that kept one object's never matches another's.
    static uint64_t nextStamp = 0;
    if (fresh_) return stamp_;
    if (const Transform* parent = ParentTransform()) {
        parent->Refresh();
        world_.matrix = parent->world_.matrix * Local();
        world_.rotation = glm::normalize(parent->world_.rotation * localRotation_);
        world_.scale = parent->world_.scale * localScale_;
    } else {
        world_ = {Local(), localRotation_, localScale_};
    }
    fresh_ = true;
    stamp_ = ++nextStamp;
    return stamp_;
}

void Transform::MarkStale() const {
    if (!fresh_) return;
    fresh_ = false;
    if (owner_ == nullptr) return;
    for (const auto& child : owner_->Children()) child->GetTransform().MarkStale();
}

void Transform::Watch() const {
    // Stops at the first watched one: its parents are watched already.
    for (const Transform* t = this; t != nullptr && !t->watched_; t = t->ParentTransform())
        t->watched_ = true;
}

void Transform::ParentChanged() {
    MarkStale();
    if (!watched_) return;
    ++watchedMoves_;
    // Watch stops at a transform already flagged, so this flag must be cleared first or the new
    // parents would stay unwatched.
    watched_ = false;
    Watch();  // the new parents
}

Mat4 Transform::LocalToWorld() const {
    return WorldValues().matrix;
}

Mat4 Transform::WorldToLocal() const {
    // Kept until the world matrix changes: an unmoved parent is asked again and again as its children
    // are placed in world space.
    const uint64_t stamp = Refresh();
    if (inverseStamp_ != stamp) {
        inverse_ = glm::inverse(world_.matrix);
        inverseStamp_ = stamp;
    }
    return inverse_;
}

Vec3 Transform::PointToWorld(Vec3 local) const {
    return Vec3(LocalToWorld() * Vec4(local, 1.0f));
}
Vec3 Transform::PointToLocal(Vec3 world) const {
    return Vec3(WorldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::Position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->PointToWorld(localPosition_) : localPosition_;
}

void Transform::Position(Vec3 world) {
    const Transform* parent = ParentTransform();
    // Stored in the parent's space: under an unrotated parent at (10,0,0) with scale 2, world
    // (14,0,0) becomes local (2,0,0).
    localPosition_ = parent ? parent->PointToLocal(world) : world;
    Moved();
}

Quat Transform::Rotation() const {
    return WorldValues().rotation;
}

void Transform::Rotation(Quat world) {
    const Transform* parent = ParentTransform();
    // World rotation is parent times local, so the parent's inverse goes on the left; swapping the
    // factors gives a different rotation.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
    Moved();
}

Vec3 Transform::WorldScale() const {
    return WorldValues().scale;
}

}  // namespace jw
