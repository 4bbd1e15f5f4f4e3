// Draws a mesh with a material. The material field names the shared asset; GetMaterial() hands out
// this renderer's own copy of it, made on first use, so that one car's dirt mask or tint never shows
// on another car that was loaded with the same material.
#pragma once

#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class MeshRenderer : public Component {
  public:
    static constexpr const char* kTypeName = "MeshRenderer";
    MeshPtr mesh;
    bool castShadows = true;

    static void Describe(TypeBuilder<MeshRenderer>& t);

    // The renderer's own material, copied from the shared one the first time it is asked for. Never
    // null: with no shared material it is a plain "standard" one (and a warning says so).
    const MaterialPtr& GetMaterial();
    // The shared asset, as the scene set it. Setting it drops the renderer's own copy.
    const MaterialPtr& SharedMaterial() const { return material_; }
    void SharedMaterial(MaterialPtr material);
    // What to draw with: the renderer's own copy once there is one, the shared material until then.
    const Material* DrawMaterial() const { return instance_ ? instance_.get() : material_.get(); }
    bool HasOwnMaterial() const { return instance_ != nullptr; }

  private:
    MaterialPtr material_;
    MaterialPtr instance_;
};

}  // namespace jw
