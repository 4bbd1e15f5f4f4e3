/*
 * Hands out one shared tree per mesh, rebuilding it when the stored one no longer matches the
 * mesh's version or the layout.
 */
#include "platform/physics/detail/MeshShapeCache.hpp"

namespace jw::physics_detail {

MeshShapeCache& MeshShapeCache::Main() {
    static MeshShapeCache cache;
    return cache;
}

Result<std::shared_ptr<const MeshShape>> MeshShapeCache::Get(const MeshPtr& mesh) {
    if (!mesh) return Error{"no mesh is set"};
    auto it = entries_.find(mesh.get());
    if (it != entries_.end() && it->second.mesh.lock() == mesh) {
        const MeshShape& shape = *it->second.shape;
        if (shape.SourceVersion() == mesh->Version() && shape.Layout() == layout_) return it->second.shape;
    }
    DropExpired();
    auto built = MeshShape::Build(*mesh, layout_);
    if (!built) return built;
    // Reached only on success: after a failed build a stale entry stays, but its mismatch keeps it
    // from being returned.
    entries_[mesh.get()] = Entry{mesh, built.value()};
    return built;
}

void MeshShapeCache::DropExpired() {
    std::erase_if(entries_, [](const auto& item) { return item.second.mesh.expired(); });
}

}  // namespace jw::physics_detail
