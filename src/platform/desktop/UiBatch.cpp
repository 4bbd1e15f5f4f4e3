/*
 * Gathers UI triangles on the CPU and sends them to GL in one buffer. Add and AddQuad both go
 * through Push, which appends vertices and extends or opens a run; Draw uploads the lot and issues
 * one call per run. Draw does not empty the batch, so Clear must come before the next frame's
 * geometry.
 */
#include "platform/desktop/UiBatch.hpp"

#include <cstddef>

namespace jw {

UiBatch::UiBatch() : vertexArray_(gl::MakeVertexArray()), buffer_(gl::MakeBuffer()) {
    glBindVertexArray(vertexArray_.Id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    // The vertex array records the buffer bound at this moment, so both must be bound before the
    // attributes are set.
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
}

void UiBatch::Clear() {
    vertices_.clear();
    runs_.clear();
}

void UiBatch::Push(GLuint texture, const Vertex& v) {
    // Only the last run can grow, which keeps the drawing order: quads with textures A, A, B, A
    // give runs of 12, 6 and 6 vertices.
    if (runs_.empty() || runs_.back().texture != texture) runs_.push_back({texture, vertices_.size(), 0});
    vertices_.push_back(v);
    ++runs_.back().count;
}

void UiBatch::Add(GLuint texture, const std::vector<UiPoint>& triangles, Vec4 color) {
    for (const UiPoint& p : triangles) Push(texture, {p.position, p.uv, color});
}

void UiBatch::AddQuad(GLuint texture, UiRect r, Vec4 uv, Vec4 color) {
    const Vertex a{{r.x, r.y}, {uv.x, uv.y}, color};
    const Vertex b{{r.x + r.width, r.y}, {uv.z, uv.y}, color};
    const Vertex c{{r.x + r.width, r.y + r.height}, {uv.z, uv.w}, color};
    const Vertex d{{r.x, r.y + r.height}, {uv.x, uv.w}, color};
    for (const Vertex* v : {&a, &b, &c, &a, &c, &d}) Push(texture, *v);
}

void UiBatch::Draw(const ShaderProgram& program, RenderStats& stats) {
    if (vertices_.empty()) return;
    glBindVertexArray(vertexArray_.Id());
    // Needed for glBufferData, as a vertex array does not restore the GL_ARRAY_BUFFER binding.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    program.Use();
    const ShaderProgram::Uniform* sampler = program.Find("uTexture");
    // The run textures must be bound on the unit the sampler reads.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler ? sampler->unit : 0));
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
    }
    stats.uiTriangles += static_cast<int>(vertices_.size() / 3);
    glBindVertexArray(0);
}

}  // namespace jw
