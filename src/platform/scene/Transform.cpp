#include "platform/scene/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.hpp"

namespace jw {

const Transform* Transform::ParentTransform() const {
    const SceneObject* parent = owner_ ? owner_->Parent() : nullptr;
    return parent ? &parent->GetTransform() : nullptr;
}

Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::LocalToWorld() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

Mat4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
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
    localPosition_ = parent ? parent->PointToLocal(world) : world;
}

Quat Transform::Rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

void Transform::Rotation(Quat world) {
    const Transform* parent = ParentTransform();
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
}

Vec3 Transform::WorldScale() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->WorldScale() * localScale_ : localScale_;
}

}  // namespace jw
