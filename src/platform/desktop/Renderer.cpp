#include "platform/desktop/Renderer.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/desktop/GlObject.hpp"
#include "platform/desktop/MaterialBinder.hpp"
#include "platform/desktop/MeshCache.hpp"
#include "platform/desktop/ParticlePass.hpp"
#include "platform/desktop/RenderTarget.hpp"
#include "platform/desktop/ScenePass.hpp"
#include "platform/desktop/SceneView.hpp"
#include "platform/desktop/ShaderCache.hpp"
#include "platform/desktop/TextureCache.hpp"
#include "platform/desktop/UiPass.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

// Frames between sweeps of GPU copies whose render data is gone.
constexpr uint64_t kFreeUnusedEvery = 120;

// Kept beside a scene: the renderers that have sent its meshes and textures already.
struct PreparedOnGpu final : SceneService {
    explicit PreparedOnGpu(Scene&) {}
    std::vector<const Renderer*> by;
};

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

Renderer::~Renderer() {
    if (fragmentQuery_ != 0) glDeleteQueries(1, &fragmentQuery_);
}

void Renderer::Draw(Scene& scene, int width, int height) {
    stats_ = {};
    // 0. A scene met for the first time: everything it may show goes up now, in the frame that
    //    loaded it (behind the loading panel), not when its objects appear.
    auto& prepared = scene.Service<PreparedOnGpu>();
    if (std::find(prepared.by.begin(), prepared.by.end(), this) == prepared.by.end()) {
        prepared.by.push_back(this);
        Prepare(scene);
    }
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    int sceneWidth = width, sceneHeight = height;
    const bool scaled = BindSceneTarget(width, height, sceneWidth, sceneHeight);
    const SceneView view = SceneView::Of(scene, sceneWidth, sceneHeight);
    const float time = Clock::Main().Time();
    // 1. Clear to the camera's colour (the default sky without a camera).
    glViewport(0, 0, sceneWidth, sceneHeight);
    glDepthMask(GL_TRUE);
    glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // 2. The world, when there is an eye to see it from.
    BeginCount();
    if (view.hasCamera) {
        scenePass_->Draw(scene, view, time, stats_);
        particlePass_->Draw(scene, view, time, stats_);
    }
    EndCount(stats_.fragmentsWorld);
    // 3. A scaled scene is stretched over the frame, then the UI goes over it at the frame's own size.
    BeginCount();
    if (scaled) StretchScene(static_cast<GLuint>(frame), sceneWidth, sceneHeight, width, height);
    EndCount(stats_.fragmentsStretch);
    glViewport(0, 0, width, height);
    BeginCount();
    uiPass_->Draw(scene, width, height, stats_);
    EndCount(stats_.fragmentsUi);
    FreeUnusedGpuCopies();
}

void Renderer::Prepare(Scene& scene) {
    // Each material drawn once over a pixel as well: the driver finishes a program for the textures
    // it meets, and doing that at the first sight of the object is a hitch.
    std::vector<OnePixelDraw> draws;
    for (Component* c : scene.OrderedComponents()) {
        const auto* r = dynamic_cast<const MeshRenderer*>(c);
        if (r == nullptr) continue;
        const MeshCache::Gpu* mesh = meshes_->Get(r->mesh);
        const Material* material = r->DrawMaterial();
        if (mesh == nullptr || material == nullptr) continue;
        for (const auto& [name, value] : material->Parameters())
            if (const auto* texture = std::get_if<TexturePtr>(&value); texture && *texture)
                (void)textures_->Get(*texture);
        const bool seen = std::any_of(draws.begin(), draws.end(),
                                      [&](const OnePixelDraw& d) { return d.material == material; });
        if (seen) continue;
        // Into the unit cube round the origin: a closed mesh then covers the pixel in the middle.
        const float scale = mesh->radius > 0 ? 1.0f / mesh->radius : 1.0f;
        const Mat4 fit = glm::translate(glm::scale(Mat4(1.0f), Vec3(scale)), -mesh->centre);
        draws.push_back(
            {&shaders_->Get(material->Shader()), material, mesh->vertexArray, mesh->indexCount, fit});
    }
    DrawOverOnePixel(draws);
    uiPass_->Prepare(scene, stats_);
}

int64_t Renderer::GpuTextureBytes() const {
    return textures_->GpuBytes();
}

#ifdef __EMSCRIPTEN__
// WebGL has no pipeline statistics: a page cannot count fragments, and says so.
bool Renderer::CountFragments(bool on) {
    return !on;
}

void Renderer::BeginCount() {}

void Renderer::EndCount(int64_t&) {}
#else
bool Renderer::CountFragments(bool on) {
    if (on && fragmentQuery_ == 0) {
        if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) return false;
        glGenQueries(1, &fragmentQuery_);
    }
    countFragments_ = on;
    return true;
}

void Renderer::BeginCount() {
    if (countFragments_) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragmentQuery_);
}

void Renderer::EndCount(int64_t& into) {
    if (!countFragments_) return;
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 invocations = 0;
    glGetQueryObjectui64v(fragmentQuery_, GL_QUERY_RESULT, &invocations);
    into = static_cast<int64_t>(invocations);
}
#endif

void Renderer::RenderScale(float scale) {
    if (!(scale > 0.0f && scale <= 1.0f)) {
        Log::Error(fmt::format("render scale {} is outside 0 (exclusive) to 1; drawing at 1", scale));
        scale = 1.0f;
    }
    renderScale_ = scale;
    if (scale == 1.0f) sceneTarget_.reset();
}

float Renderer::SceneScaleFor(float scale, int width) {
    if (width <= kMinSceneWidth) return 1.0f;
    return std::clamp(std::max(scale, static_cast<float>(kMinSceneWidth) / static_cast<float>(width)), 0.0f,
                      1.0f);
}

bool Renderer::BindSceneTarget(int width, int height, int& sceneWidth, int& sceneHeight) {
    if (renderScale_ >= 1.0f || width <= 0 || height <= 0) return false;
    sceneWidth = std::max(1, static_cast<int>(static_cast<float>(width) * renderScale_ + 0.5f));
    sceneHeight = std::max(1, static_cast<int>(static_cast<float>(height) * renderScale_ + 0.5f));
    if (!sceneTarget_ || sceneTarget_->Width() != sceneWidth || sceneTarget_->Height() != sceneHeight) {
        GLint frame = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
        auto target = RenderTarget::Make(sceneWidth, sceneHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
        if (!target) {
            Log::Error(fmt::format("the scaled scene cannot be drawn offscreen ({}); drawing at full size",
                                   target.error()));
            renderScale_ = 1.0f;
            sceneWidth = width;
            sceneHeight = height;
            return false;
        }
        sceneTarget_ = std::move(target.value());
    }
    sceneTarget_->Bind();
    return true;
}

void Renderer::StretchScene(GLuintLike frame, int sceneWidth, int sceneHeight, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_->FramebufferId());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, frame);
}

namespace {

// Tiny stand-ins for what the scenes bind: art (RGBA8 with mipmaps) and a dirt mask (compact, so one
// channel on the GPU, no mipmaps). A driver may build a program anew for each kind of texture.
Material WarmUpMaterial() {
    auto art = std::make_shared<Texture>(2, 2, "warm-up art");
    art->Fill(Color::White());
    auto mask = std::make_shared<Texture>(2, 2, "warm-up mask");
    mask->Mipmaps(false);
    mask->SetPixel(0, 0, {0, 1, 0, 1});
    mask->SetPixel(1, 1, {0, 1, 0, 1});
    mask->MakeCompact();
    Material m("dirty_surface", "warm-up");
    for (const char* name : {"_MainTex", "_DirtTex", "_NoiseTex"}) m.SetTexture(name, art);
    m.SetTexture("_DirtMask", mask);
    return m;
}

}  // namespace

void Renderer::WarmUp() {
    // Linking is not the whole cost: a driver may finish a program only at its first draw, for the
    // state and the kinds of texture it is drawn with. So each program draws with default values and
    // with the stand-in textures.
    const Material standIn = WarmUpMaterial();
    std::vector<std::string> names = Material::ShaderNames();
    names.insert(names.end(), {"ui", "particle"});
    std::vector<OnePixelDraw> draws;
    for (const std::string& name : names)
        for (const Material* material : {static_cast<const Material*>(nullptr), &standIn})
            draws.push_back({&shaders_->Get(name), material});
    DrawOverOnePixel(draws);
}

void Renderer::DrawOverOnePixel(const std::vector<OnePixelDraw>& draws) {
    // One triangle over a frame of one pixel per draw, solid and blended.
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    auto target = RenderTarget::Make(1, 1);
    if (!target) return;
    target.value()->Bind();
    glViewport(0, 0, 1, 1);
    const gl::VertexArray vertexArray = gl::MakeVertexArray();
    const gl::Buffer vertices = gl::MakeBuffer();
    const float corners[] = {-1, -1, 0, 3, -1, 0, -1, 3, 0};
    glBindVertexArray(vertexArray.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    for (const OnePixelDraw& draw : draws) {
        const ShaderProgram& program = *draw.program;
        program.Use();
        program.Set("uViewProj", Mat4(1.0f));
        program.Set("uModel", draw.model);
        program.Set("uNormalMatrix", Mat4(1.0f));
        for (const bool blended : {false, true}) {
            if (!shaders_->IsFallback(program)) binder_->Bind(program, draw.material);
            if (blended) glEnable(GL_BLEND);
            glClear(GL_DEPTH_BUFFER_BIT);
            if (draw.vertexArray != 0) {
                // The vertex layout is part of what the driver finishes the program for.
                glBindVertexArray(draw.vertexArray);
                glDrawElements(GL_TRIANGLES, draw.indexCount, GL_UNSIGNED_INT, nullptr);
                glBindVertexArray(vertexArray.Id());
            } else {
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
            glDisable(GL_BLEND);
        }
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
    glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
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

void Renderer::FreeUnusedGpuCopies() {
    if (++frames_ % kFreeUnusedEvery != 0) return;
    textures_->FreeUnused();
    meshes_->FreeUnused();
}

}  // namespace jw
