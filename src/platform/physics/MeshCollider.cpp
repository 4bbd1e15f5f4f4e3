/*
 * Describes a mesh collider's shape by pointer, version and scale, copying no triangles.
 */
#include "platform/physics/MeshCollider.hpp"

namespace jw {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& t) {
    t.Field("mesh", &MeshCollider::mesh);
}

ColliderShape MeshCollider::Shape(Vec3 worldScale) const {
    ColliderShape shape;
    shape.kind = ColliderKind::Mesh;
    shape.scale = worldScale;
    shape.mesh = mesh;
    // An edit in place keeps the pointer, so only the version shows it.
    shape.meshVersion = mesh ? mesh->Version() : 0;
    return shape;
}

}  // namespace jw
