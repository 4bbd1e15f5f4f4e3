// The particle pass: the particles of every running ParticleSystem as quads facing the camera, built
// on the CPU each frame into one stream buffer and drawn far to near with the "particle" shader, alpha
// blended over the scene without writing depth.
#pragma once

#include <vector>

#include "platform/desktop/GlObject.hpp"
#include "platform/desktop/MaterialBinder.hpp"
#include "platform/desktop/RenderStats.hpp"
#include "platform/desktop/SceneView.hpp"
#include "platform/desktop/ShaderCache.hpp"

namespace jw {

class Scene;

class ParticlePass {
  public:
    ParticlePass(ShaderCache& shaders, MaterialBinder& binder);

    void Draw(Scene& scene, const SceneView& view, float time, RenderStats& stats);

  private:
    struct Vertex {
        Vec3 position;
        Vec2 corner;
        Vec4 color;
    };
    struct Sprite {
        Vec3 position;
        float size;
        Color color;
        float depth;
    };

    void Gather(Scene& scene, const SceneView& view);
    void Build(const SceneView& view);
    void Upload();

    ShaderCache& shaders_;
    MaterialBinder& binder_;
    gl::VertexArray vertexArray_;
    gl::Buffer vertexBuffer_;
    gl::Buffer indexBuffer_;
    size_t indexCapacity_ = 0;  // quads the index buffer holds
    std::vector<Sprite> sprites_;
    std::vector<Vertex> vertices_;
};

}  // namespace jw
