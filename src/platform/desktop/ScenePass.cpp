#include "platform/desktop/ScenePass.hpp"

#include <algorithm>

#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

namespace {

bool IsSeeThrough(const Material* m) {
    return m != nullptr && m->Shader() == "water_jet";
}

const Material& PlainMaterial() {
    static const Material plain("standard", "plain");
    return plain;
}

void SetBlend(const Material* m) {
    const bool additive = m != nullptr && m->GetFloat("_Additive") > 0.5f;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void SetViewUniforms(const ShaderProgram& p, const SceneView& v, float time) {
    p.Set("uViewProj", v.viewProjection);
    p.Set("uCameraPosition", v.eye);
    p.Set("uLightDirection", v.lightDirection);
    p.Set("uLightColor", v.lightColor);
    p.Set("uAmbientColor", v.ambientColor);
    p.Set("uTime", time);
}

void ScenePass::Draw(Scene& scene, const SceneView& view, float time, RenderStats& stats) {
    // 1. Gather what is visible this frame, with its program and mesh ready.
    Collect(scene, view);
    // 2. Solid surfaces: depth tested and written, back faces culled (meshes face out, counter-clockwise
    //    once the projection has turned the world into GL's handedness).
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    DrawItems(solid_, false, view, time, stats);
    // 3. See-through surfaces, far to near, over the solid scene.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    DrawItems(seeThrough_, true, view, time, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void ScenePass::Collect(Scene& scene, const SceneView& view) {
    solid_.clear();
    seeThrough_.clear();
    for (Component* c : scene.OrderedComponents()) {
        auto* r = dynamic_cast<MeshRenderer*>(c);
        if (r == nullptr || !r->IsRunning()) continue;
        const MeshCache::Gpu* mesh = meshes_.Get(r->mesh);
        if (mesh == nullptr) continue;
        const Material* material = r->DrawMaterial();
        if (material == nullptr) material = &PlainMaterial();
        const Mat4 model = r->GetTransform().LocalToWorld();
        const Item item{&shaders_.Get(material->Shader()), material, mesh, model, view.Depth(Vec3(model[3]))};
        (IsSeeThrough(material) ? seeThrough_ : solid_).push_back(item);
    }
    std::stable_sort(solid_.begin(), solid_.end(),
                     [](const Item& a, const Item& b) { return a.program->Id() < b.program->Id(); });
    std::stable_sort(seeThrough_.begin(), seeThrough_.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void ScenePass::DrawItems(const std::vector<Item>& items, bool transparent, const SceneView& view, float time,
                          RenderStats& stats) {
    const ShaderProgram* current = nullptr;
    for (const Item& item : items) {
        if (item.program != current) {
            current = item.program;
            current->Use();
            SetViewUniforms(*current, view, time);
        }
        current->Set("uModel", item.model);
        current->Set("uNormalMatrix", Mat4(glm::transpose(glm::inverse(glm::mat3(item.model)))));
        if (!shaders_.IsFallback(*current)) binder_.Bind(*current, item.material);
        if (transparent) SetBlend(item.material);
        glBindVertexArray(item.mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.meshes;
    }
}

}  // namespace jw
