// MeshCollider: the triangles of a mesh asset, placed and scaled like the object. Ray hits on it carry
// the texture coordinate of the hit point, which the washer gun uses to find where to clean. The
// triangle tree is built once per mesh and shared by every collider that uses it; a mesh edited in
// place (Mesh::MarkChanged) is rebuilt at the next sync.
#pragma once

#include "platform/physics/Collider.hpp"

namespace jw {

class MeshCollider final : public Collider {
  public:
    static constexpr const char* kTypeName = "MeshCollider";
    MeshPtr mesh;

    static void Describe(TypeBuilder<MeshCollider>& t);
    ColliderKind Kind() const override { return ColliderKind::Mesh; }
    ColliderShape Shape(Vec3 worldScale) const override;
    ColliderFields Fields() const override {
        ColliderFields fields;
        fields.mesh = mesh.get();
        fields.meshVersion = mesh ? mesh->Version() : 0;
        return fields;
    }
    // Whether Fields() still gives `kept` (what it gave before): the physics sync asks it of every
    // collider before each query.
    bool StillHas(const ColliderFields& kept) const {
        return mesh.get() == kept.mesh && (mesh ? mesh->Version() : 0) == kept.meshVersion;
    }
};

}  // namespace jw
