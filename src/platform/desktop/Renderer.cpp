#include "platform/desktop/Renderer.hpp"

#include "platform/desktop/MaterialBinder.hpp"
#include "platform/desktop/MeshCache.hpp"
#include "platform/desktop/ParticlePass.hpp"
#include "platform/desktop/ScenePass.hpp"
#include "platform/desktop/SceneView.hpp"
#include "platform/desktop/ShaderCache.hpp"
#include "platform/desktop/TextureCache.hpp"
#include "platform/desktop/UiPass.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

// Frames between sweeps of GPU copies whose render data is gone.
constexpr uint64_t kCollectEvery = 120;

}  // namespace

Renderer::Renderer()
    : shaders_(std::make_unique<ShaderCache>()),
      textures_(std::make_unique<TextureCache>()),
      meshes_(std::make_unique<MeshCache>()),
      binder_(std::make_unique<MaterialBinder>(*textures_)),
      scenePass_(std::make_unique<ScenePass>(*shaders_, *meshes_, *binder_)),
      particlePass_(std::make_unique<ParticlePass>(*shaders_, *binder_)),
      uiPass_(std::make_unique<UiPass>(*shaders_, *textures_)) {
    textures_->CountInto(&stats_);
}

Renderer::~Renderer() = default;

void Renderer::Draw(Scene& scene, int width, int height) {
    stats_ = {};
    const SceneView view = SceneView::Of(scene, width, height);
    const float time = Clock::Main().Time();
    // 1. Clear to the camera's colour (the default sky without a camera).
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // 2. The world, when there is an eye to see it from.
    if (view.hasCamera) {
        scenePass_->Draw(scene, view, time, stats_);
        particlePass_->Draw(scene, view, time, stats_);
    }
    // 3. The UI over it.
    uiPass_->Draw(scene, width, height, stats_);
    CollectUnused();
}

void Renderer::DrawEmpty(int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Upload(const TexturePtr& texture) {
    (void)textures_->Get(texture);
}

void Renderer::Finish() {
    glFinish();
}

std::vector<uint8_t> Renderer::ReadPixels(int x, int y, int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(std::max(width, 0)) *
                                static_cast<size_t>(std::max(height, 0)) * 4);
    if (pixels.empty()) return pixels;
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    if (readFramebuffer == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

void Renderer::CollectUnused() {
    if (++frames_ % kCollectEvery != 0) return;
    textures_->Collect();
    meshes_->Collect();
}

}  // namespace jw
