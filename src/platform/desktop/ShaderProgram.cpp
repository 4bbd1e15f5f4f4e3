/*
 * Compiles two shader stages, links them and records the uniforms the linked program really uses.
 * Build does the OpenGL work and returns an error at the first step that fails, so the constructor
 * receives only a linked program. Introspect then fills uniforms_ once, and Find and the Set
 * methods read that list. The Set methods write to whichever program is in use, so Use must come
 * before them.
 */
#include "platform/desktop/ShaderProgram.hpp"

#include <fmt/format.h>

#include <glm/gtc/type_ptr.hpp>

namespace jw {

namespace {

// The reported length counts the closing null and is 0 when there is no log, so the buffer has at
// least one byte. Nulls and line breaks at the end are trimmed to suit the error message.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Link errors appear in the program's log, not in those of its shaders, so this asks the program.
std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

Result<gl::Shader> Compile(GLenum kind, const ShaderProgram::Stage& stage) {
    gl::Shader shader(glCreateShader(kind));
    const char* text = stage.source.c_str();
    // A null length array means the text ends at its null character. OpenGL copies it, so the
    // pointer need only last for this call.
    glShaderSource(shader.Id(), 1, &text, nullptr);
    glCompileShader(shader.Id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.Id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
        return Error{fmt::format("{} does not compile:\n{}", stage.origin, ShaderLog(shader.Id()))};
    return shader;
}

// Only this type is given a texture unit; uniforms of other types keep unit -1.
bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D;
}

}  // namespace

ShaderProgram::ShaderProgram(Key, std::string name, gl::Program program)
    : name_(std::move(name)), program_(std::move(program)) {
    Introspect();
}

Result<std::unique_ptr<ShaderProgram>> ShaderProgram::Build(std::string name, const Stage& vertex,
                                                            const Stage& fragment) {
    auto vs = Compile(GL_VERTEX_SHADER, vertex);
    if (!vs) return Error{vs.error()};
    auto fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!fs) return Error{fs.error()};
    gl::Program program(glCreateProgram());
    glAttachShader(program.Id(), vs->Id());
    glAttachShader(program.Id(), fs->Id());
    glLinkProgram(program.Id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.Id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
        return Error{fmt::format("{} and {} do not link:\n{}", vertex.origin, fragment.origin,
                                 ProgramLog(program.Id()))};
    // The linked program keeps its own code. Detaching lets the shader objects really be deleted,
    // which OpenGL puts off while they are attached.
    glDetachShader(program.Id(), vs->Id());
    glDetachShader(program.Id(), fs->Id());
    return std::make_unique<ShaderProgram>(Key{}, std::move(name), std::move(program));
}

void ShaderProgram::Introspect() {
    GLint count = 0;
    glGetProgramiv(program_.Id(), GL_ACTIVE_UNIFORMS, &count);
    GLint longest = 0;
    glGetProgramiv(program_.Id(), GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::string buffer(static_cast<size_t>(std::max(longest, 1)), '\0');
    // glUniform1i below acts on the program in use, so this one must be current while its samplers
    // get their units.
    glUseProgram(program_.Id());
    int nextUnit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program_.Id(), static_cast<GLuint>(i), longest, &length, &size, &type,
                           buffer.data());
        // The name is kept as OpenGL reports it: an array appears as "name[0]", and Find needs
        // that exact text.
        Uniform u{buffer.substr(0, static_cast<size_t>(length)), -1, type, -1};
        u.location = glGetUniformLocation(program_.Id(), u.name.c_str());
        if (u.location < 0) continue;  // a block member or built-in
        if (IsSampler(type)) {
            // Units count samplers only: if the second and fourth uniforms are samplers, they get
            // 0 and 1. The texture for a sampler must be bound to its unit.
            u.unit = nextUnit++;
            glUniform1i(u.location, u.unit);
        }
        uniforms_.push_back(std::move(u));
    }
    // Leaves no program in use, so building one in the middle of drawing means calling Use again
    // before the next Set or draw.
    glUseProgram(0);
}

// The pointer leads into uniforms_, which does not change after construction, so it is good for
// the program's life.
const ShaderProgram::Uniform* ShaderProgram::Find(std::string_view name) const {
    for (const Uniform& u : uniforms_)
        if (u.name == name) return &u;
    return nullptr;
}

// GL_FALSE means no transposing: glm stores matrices by column, as OpenGL expects.
void ShaderProgram::Set(std::string_view name, const Mat4& m) const {
    if (const Uniform* u = Find(name)) glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(m));
}

void ShaderProgram::Set(std::string_view name, Vec3 v) const {
    if (const Uniform* u = Find(name)) glUniform3f(u->location, v.x, v.y, v.z);
}

void ShaderProgram::Set(std::string_view name, Vec4 v) const {
    if (const Uniform* u = Find(name)) glUniform4f(u->location, v.x, v.y, v.z, v.w);
}

void ShaderProgram::Set(std::string_view name, float f) const {
    if (const Uniform* u = Find(name)) glUniform1f(u->location, f);
}

// The argument's type picks the overload: a plain 1 comes here, and OpenGL rejects an integer for
// a float uniform, which needs 1.0f.
void ShaderProgram::Set(std::string_view name, int i) const {
    if (const Uniform* u = Find(name)) glUniform1i(u->location, i);
}

}  // namespace jw
