// The 3D pass: every running MeshRenderer whose bounding sphere meets the camera's view drawn with its
// own material, solid surfaces first from the front backwards (so the depth test spares most hidden
// pixels their shading: a ground under the objects is mostly shaded once), then see-through ones
// (materials marked transparent) from the back forwards without writing depth.
#pragma once

#include <vector>

#include "platform/desktop/MaterialBinder.hpp"
#include "platform/desktop/MeshCache.hpp"
#include "platform/desktop/RenderStats.hpp"
#include "platform/desktop/SceneView.hpp"
#include "platform/desktop/ShaderCache.hpp"

namespace jw {

class Scene;
class Material;

// The per-frame values every scene shader may declare: matrices, eye, light and time.
void SetViewUniforms(const ShaderProgram& program, const SceneView& view, float time);

class ScenePass {
  public:
    ScenePass(ShaderCache& shaders, MeshCache& meshes, MaterialBinder& binder)
        : shaders_(shaders), meshes_(meshes), binder_(binder) {}

    void Draw(Scene& scene, const SceneView& view, float time, RenderStats& stats);

  private:
    struct Item {
        const ShaderProgram* program;
        const Material* material;
        const MeshCache::Gpu* mesh;
        Mat4 model;
        float depth;
    };

    void Collect(Scene& scene, const SceneView& view);
    void DrawItems(const std::vector<Item>& items, bool transparent, const SceneView& view, float time,
                   RenderStats& stats);

    ShaderCache& shaders_;
    MeshCache& meshes_;
    MaterialBinder& binder_;
    std::vector<Item> solid_;
    std::vector<Item> seeThrough_;
};

}  // namespace jw
