/*
 * Draw runs Gather, Build and Upload in that order, each working on what the one before left in
 * the member vectors, whose capacity is reused from frame to frame. The number of sprites fixes
 * the vertex count, the index count and the statistics. The constructor records the buffers and
 * their layout in the vertex array, so it needs a current GL context, and drawing needs only that
 * array bound.
 */
#include "platform/desktop/ParticlePass.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/desktop/ScenePass.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

ParticlePass::ParticlePass(ShaderCache& shaders, MaterialBinder& binder)
    : shaders_(shaders),
      binder_(binder),
      vertexArray_(gl::MakeVertexArray()),
      vertexBuffer_(gl::MakeBuffer()),
      indexBuffer_(gl::MakeBuffer()) {
    glBindVertexArray(vertexArray_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.Id());
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, corner));
    attribute(2, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
}

void ParticlePass::Draw(Scene& scene, const SceneView& view, float time, RenderStats& stats) {
    // 1. Every live particle in front of the eye, far to near so blending layers them right.
    Gather(scene, view);
    // Leaves before any GL state is touched or a draw call counted.
    if (sprites_.empty()) return;
    // 2. Quads facing the camera, sent in one go.
    Build(view);
    Upload();
    // 3. One draw over the solid scene.
    const ShaderProgram& program = shaders_.Get("particle");
    program.Use();
    SetViewUniforms(program, view, time);
    // Build already places the corners in world space, so the model matrix is the identity.
    program.Set("uModel", Mat4(1));
    // With no material, the shader's underscore uniforms take MaterialBinder's defaults.
    if (!shaders_.IsFallback(program)) binder_.Bind(program, nullptr);
    glEnable(GL_DEPTH_TEST);
    // Solid objects still hide particles through the depth test, but overlapping quads do not cut
    // each other out.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArray_.Id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sprites_.size() * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // The mask also governs clearing: left off, the next depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
    stats.particles += static_cast<int>(sprites_.size());
}

void ParticlePass::Gather(Scene& scene, const SceneView& view) {
    sprites_.clear();
    for (ParticleSystem* system : scene.Running<ParticleSystem>()) {
        if (!system->IsRunning()) continue;
        for (const ParticleSystem::Particle& p : system->Particles()) {
            const float depth = view.Depth(p.position);
            if (depth <= 0 || p.size <= 0) continue;
            const Color color = system->ColorOf(p);
            if (color.a <= 0) continue;
            sprites_.push_back({p.position, p.size, color, depth});
        }
    }
    // Sorted across all systems together, so particles of overlapping systems blend in the right
    // order too.
    std::sort(sprites_.begin(), sprites_.end(),
              [](const Sprite& a, const Sprite& b) { return a.depth > b.depth; });
}

void ParticlePass::Build(const SceneView& view) {
    // Counter-clockwise from the lower left; the index pattern in Upload relies on this order.
    static constexpr Vec2 kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    vertices_.clear();
    vertices_.reserve(sprites_.size() * 4);
    for (const Sprite& s : sprites_) {
        // Halved because the corners run from -1 to 1: size 3 puts the edges 1.5 either side of
        // the position.
        const Vec3 right = view.right * (s.size * 0.5f);
        const Vec3 up = view.up * (s.size * 0.5f);
        const Vec4 color(s.color.r, s.color.g, s.color.b, s.color.a);
        for (const Vec2& c : kCorners) vertices_.push_back({s.position + right * c.x + up * c.y, c, color});
    }
}

void ParticlePass::Upload() {
    glBindVertexArray(vertexArray_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Id());
    // Orphaned each frame, so the driver need not wait for last frame's draw to finish with it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    if (sprites_.size() > indexCapacity_) {
        // At least doubles, so slow growth does not rebuild the indices each frame: from 100, a
        // need of 101 gives 200 and a need of 500 gives 500.
        indexCapacity_ = std::max(sprites_.size(), indexCapacity_ * 2);
        std::vector<uint32_t> indices;
        indices.reserve(indexCapacity_ * 6);
        // Quad 1 gets 4, 5, 6 and 4, 6, 7. The pattern does not depend on the particles, so the
        // buffer is rewritten only when it grows.
        for (uint32_t q = 0; q < indexCapacity_; ++q)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.Id());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

}  // namespace jw
