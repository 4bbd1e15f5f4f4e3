#include "platform/desktop/ScenePass.hpp"

#include <algorithm>
#include <array>

#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

namespace {

const Material& PlainMaterial() {
    static const Material plain("standard", "plain");
    return plain;
}

// The six planes of the view's frustum (GL clip space, so from the rows of the view-projection), each
// normalised so a sphere's signed distance can be read off directly.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    std::array<Vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                               row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

bool OutsideView(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
    return false;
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
    const std::array<Vec4, 6> planes = FrustumPlanes(view.viewProjection);
    for (MeshRenderer* r : scene.Running<MeshRenderer>()) {
        if (!r->IsRunning()) continue;
        const MeshCache::Gpu* mesh = meshes_.Get(r->mesh);
        if (mesh == nullptr) continue;
        const Material* material = r->DrawMaterial();
        if (material == nullptr) material = &PlainMaterial();
        const Mat4 model = r->GetTransform().LocalToWorld();
        const Vec3 centre = Vec3(model * Vec4(mesh->centre, 1.0f));
        const float scale =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        if (OutsideView(planes, centre, mesh->radius * scale)) continue;
        const bool seeThrough = material->Transparent();
        // See-through surfaces are ordered by their origin, as they always were; solid ones by the
        // middle of their bounds, so a wide ground counts as far and is drawn after what stands on it.
        const float depth = view.Depth(seeThrough ? Vec3(model[3]) : centre);
        const Item item{&shaders_.Get(material->Shader()), material, mesh, model, depth};
        (seeThrough ? seeThrough_ : solid_).push_back(item);
    }
    std::stable_sort(solid_.begin(), solid_.end(),
                     [](const Item& a, const Item& b) { return a.depth < b.depth; });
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
