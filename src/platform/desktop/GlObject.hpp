// Owning wrappers for OpenGL object names: each deletes its object when it goes, moves but never
// copies, so no texture, buffer or program outlives its owner or is deleted twice. Only the desktop
// backend includes this header (it pulls in the GL declarations).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2: emscripten declares the calls, the browser provides them
#else
#include <epoxy/gl.h>
#endif

#include <utility>

namespace jw::gl {

// One GL name and the function that deletes it. A zero name owns nothing.
template <void (*Delete)(GLuint)>
class Object {
  public:
    Object() = default;
    explicit Object(GLuint id) : id_(id) {}
    ~Object() { Reset(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Object& operator=(Object&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }

    GLuint Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset() {
        if (id_ != 0) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

namespace detail {
inline void DeleteBuffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void DeleteVertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void DeleteTexture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void DeleteFramebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void DeleteRenderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void DeleteShader(GLuint id) {
    glDeleteShader(id);
}
inline void DeleteProgram(GLuint id) {
    glDeleteProgram(id);
}
}  // namespace detail

using Buffer = Object<detail::DeleteBuffer>;
using VertexArray = Object<detail::DeleteVertexArray>;
using Texture = Object<detail::DeleteTexture>;
using Framebuffer = Object<detail::DeleteFramebuffer>;
using Renderbuffer = Object<detail::DeleteRenderbuffer>;
using Shader = Object<detail::DeleteShader>;
using Program = Object<detail::DeleteProgram>;

inline Buffer MakeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
inline VertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}
inline Texture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}
inline Framebuffer MakeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}
inline Renderbuffer MakeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return Renderbuffer(id);
}

}  // namespace jw::gl
