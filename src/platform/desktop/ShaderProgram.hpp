// A linked GLSL program and what it declares: every active uniform with its location and type, each
// sampler given its own texture unit once at link time. Material values are set by name against this
// list, so a value the shader does not declare is simply never looked at.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/desktop/GlObject.hpp"
#include "platform/math/Math.hpp"

namespace jw {

class ShaderProgram {
  public:
    struct Uniform {
        std::string name;
        GLint location = -1;
        GLenum type = 0;
        int unit = -1;  // texture unit, samplers only
    };
    // One stage's text and where it came from, for the error messages.
    struct Stage {
        std::string source;
        std::string origin;  // "shaders/standard.frag (1 = shaders/lighting.glsl)"
    };

    // Compiles and links; the error holds the stage's origin and the compiler's or linker's log.
    static Result<std::unique_ptr<ShaderProgram>> Build(std::string name, const Stage& vertex,
                                                        const Stage& fragment);

    const std::string& Name() const { return name_; }
    GLuint Id() const { return program_.Id(); }
    void Use() const { glUseProgram(program_.Id()); }

    const std::vector<Uniform>& Uniforms() const { return uniforms_; }
    const Uniform* Find(std::string_view name) const;
    // Engine-provided values (matrices, light, time); names the program lacks are ignored.
    void Set(std::string_view name, const Mat4& m) const;
    void Set(std::string_view name, Vec3 v) const;
    void Set(std::string_view name, Vec4 v) const;
    void Set(std::string_view name, float f) const;
    void Set(std::string_view name, int i) const;

    struct Key {};
    ShaderProgram(Key, std::string name, gl::Program program);

  private:
    void Introspect();

    std::string name_;
    gl::Program program_;
    std::vector<Uniform> uniforms_;
};

}  // namespace jw
