// The OpenGL 3.3 renderer: draws a scene into the framebuffer that is bound, in stages: clear to the
// camera's colour, the 3D pass (meshes with their materials, one directional light), the particles,
// then the UI of every canvas. It owns the GPU copies of shaders, meshes and textures, each made on
// first use and kept up to date from the render data; nothing outside the desktop backend sees GL.
//
// Needs a current OpenGL 3.3 core context (a Window) for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/desktop/RenderStats.hpp"
#include "platform/render/Texture.hpp"

namespace jw {

class Scene;
class ShaderCache;
class TextureCache;
class MeshCache;
class MaterialBinder;
class ScenePass;
class ParticlePass;
class UiPass;
class RenderTarget;
class ShaderProgram;
class Material;
using GLuintLike = unsigned int;  // keeps GL's headers out of this one

class Renderer {
  public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame of `scene` into a width x height viewport of the bound framebuffer.
    void Draw(Scene& scene, int width, int height);
    // The share of the frame's width and height the 3D scene is drawn at (then stretched over the
    // frame); the UI is always drawn at the full size. 1 draws the scene straight into the frame.
    float RenderScale() const { return renderScale_; }
    void RenderScale(float scale);
    // The scale a window `width` pixels wide draws at with the setting `scale`: never fewer than
    // kMinSceneWidth columns (or the whole window, if it is narrower).
    static float SceneScaleFor(float scale, int width);
    static constexpr int kMinSceneWidth = 1280;
    // Compiles every scene and UI shader now, so none compiles in the middle of play.
    void WarmUp();
    // A frame with nothing to show (no scene loaded yet).
    void DrawEmpty(int width, int height);
    // Sends a texture's applied changes to the GPU now rather than at its next draw.
    void Upload(const TexturePtr& texture);
    // Returns once the GPU has done everything asked of it (for timing).
    void Finish();
    // RGBA8, rows bottom to top, from the framebuffer bound for reading; alpha set opaque, as a frame
    // on screen is.
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) const;
    // What the last Draw (and any Upload since) did.
    const RenderStats& LastFrame() const { return stats_; }
    // Sends the meshes and textures of every mesh renderer of the scene to the GPU, hidden objects'
    // included, so that objects shown once play starts (the level a gameplay scene activates in its
    // first frame) cost no upload then; the UI's pictures and the glyph atlases of its small print
    // (the level's hint) are made too. Draw does it by itself the first time it meets a scene.
    void Prepare(Scene& scene);
    // GPU bytes of the textures held now.
    int64_t GpuTextureBytes() const;
    // Counts the fragment shader invocations of each stage of the frames drawn from now on into
    // LastFrame(), through the pipeline statistics query. Each count waits for its stage to finish, so
    // this is for measuring, not for play. False (and nothing counted) where the OpenGL lacks the query.
    bool CountFragments(bool on);

  private:
    void FreeUnusedGpuCopies();
    // Where the 3D scene goes: the bound framebuffer, or the scaled one (made or resized as needed).
    bool BindSceneTarget(int width, int height, int& sceneWidth, int& sceneHeight);
    void StretchScene(GLuintLike frame, int sceneWidth, int sceneHeight, int width, int height);
    struct OnePixelDraw {
        const ShaderProgram* program;
        const Material* material;  // null: the program's defaults
        // A mesh's vertex array and index count, drawn as it is in play; 0: one triangle over the pixel.
        GLuintLike vertexArray = 0;
        int indexCount = 0;
        Mat4 model{1.0f};  // the mesh fitted over the pixel, so its triangles reach the pixel shader
    };
    // Draws with each program and material over a frame of one pixel, solid and blended, so the
    // driver finishes the programs for those textures and states now.
    void DrawOverOnePixel(const std::vector<OnePixelDraw>& draws);
    // Around each stage while counting fragments: the stage's invocations go into `into`.
    void BeginCount();
    void EndCount(int64_t& into);

    std::unique_ptr<ShaderCache> shaders_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<MeshCache> meshes_;
    std::unique_ptr<MaterialBinder> binder_;
    std::unique_ptr<ScenePass> scenePass_;
    std::unique_ptr<ParticlePass> particlePass_;
    std::unique_ptr<UiPass> uiPass_;
    RenderStats stats_;
    uint64_t frames_ = 0;
    float renderScale_ = 1.0f;
    GLuintLike fragmentQuery_ = 0;  // made when counting is first turned on
    bool countFragments_ = false;
    std::unique_ptr<RenderTarget> sceneTarget_;
};

}  // namespace jw
