/*
 * Registers the renderer's fields and manages its two materials, the shared asset and a private
 * clone made on demand.
 */
#include "platform/render/MeshRenderer.hpp"

#include "platform/log/Log.hpp"

namespace jw {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    // Goes through the accessors, so writing the field also drops the clone, and reading it gives
    // the shared asset even when a clone exists.
    t.Property<MaterialPtr>(
        "material", [](const MeshRenderer& r) { return r.SharedMaterial(); },
        [](MeshRenderer& r, MaterialPtr m) { r.SharedMaterial(std::move(m)); });
    t.Field("castShadows", &MeshRenderer::castShadows);
}

const MaterialPtr& MeshRenderer::GetMaterial() {
    if (instance_) return instance_;
    if (material_) {
        instance_ = material_->Clone();
    } else {
        Log::Warning("MeshRenderer has no material; it gets a plain 'standard' one (set its material field)",
                     this);
        instance_ = std::make_shared<Material>("standard");
    }
    return instance_;
}

void MeshRenderer::SharedMaterial(MaterialPtr material) {
    material_ = std::move(material);
    instance_.reset();
}

}  // namespace jw
