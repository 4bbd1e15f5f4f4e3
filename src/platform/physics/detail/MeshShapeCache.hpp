// MeshShapeCache: the process-wide table of mesh triangle trees, one per Mesh, shared by every
// collider that uses the mesh in any scene. An entry lives as long as its Mesh does (assets outlive
// scenes, so reloading a level does not rebuild its trees); it is rebuilt when the mesh is edited
// (Mesh::MarkChanged) or the tree layout setting changes.
#pragma once

#include <map>
#include <memory>

#include "platform/physics/detail/MeshShape.hpp"
#include "platform/render/Mesh.hpp"

namespace jw::physics_detail {

class MeshShapeCache {
  public:
    static MeshShapeCache& Main();

    Result<std::shared_ptr<const MeshShape>> Get(const MeshPtr& mesh);
    MeshTreeLayout Layout() const { return layout_; }
    void Layout(MeshTreeLayout layout) { layout_ = layout; }
    size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;  // an expired one means the address may now be another mesh
        std::shared_ptr<const MeshShape> shape;
    };
    void DropExpired();

    std::map<const Mesh*, Entry> entries_;
    MeshTreeLayout layout_ = MeshTreeLayout::Plain;
};

}  // namespace jw::physics_detail
