// The UI's geometry for one frame: coloured, textured triangles in screen pixels, kept in the order
// they were added (later ones draw over earlier ones) and drawn with one call per run of one texture.
#pragma once

#include <vector>

#include "platform/desktop/GlObject.hpp"
#include "platform/desktop/RenderStats.hpp"
#include "platform/desktop/ShaderProgram.hpp"
#include "platform/desktop/UiFill.hpp"

namespace jw {

class UiBatch {
  public:
    UiBatch();

    void Clear();
    // Triangles, three points each.
    void Add(GLuint texture, const std::vector<UiPoint>& triangles, Vec4 color);
    // A rect textured by `uv` (u left, v bottom, u right, v top).
    void AddQuad(GLuint texture, UiRect rect, Vec4 uv, Vec4 color);
    bool Empty() const { return vertices_.empty(); }
    // Sends everything and draws it with `program` (which takes aPosition, aUv, aColor and uTexture).
    void Draw(const ShaderProgram& program, RenderStats& stats);

  private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
    };
    struct Run {
        GLuint texture;
        size_t first;
        size_t count;
    };

    void Push(GLuint texture, const Vertex& v);

    gl::VertexArray vertexArray_;
    gl::Buffer buffer_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace jw
