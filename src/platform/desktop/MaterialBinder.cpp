/*
 * Walks the uniforms the program declares rather than the material's parameters, so a value left
 * out by this material is reset to its default instead of keeping what the previous one set. Bind
 * picks out the underscore names and answers the "Set" flags itself; BindOne matches the rest by
 * GL type. A parameter of the wrong kind falls back to the default and is warned about once. The
 * glUniform calls act on the program in use, so the caller must make it current first.
 */
#include "platform/desktop/MaterialBinder.hpp"

#include <fmt/format.h>

#include <map>

#include "platform/log/Log.hpp"

namespace jw {

namespace {

// Holds a scalar and a vector side by side; the uniform's GL type decides which one is read, and
// ints and bools use the scalar.
struct Default {
    float f = 0;
    Vec4 v{1, 1, 1, 1};
};

// The values a shader gets for what its material leaves out. Anything not listed reads 0 as a float,
// opaque white as a colour or vector, and the white texture as a texture.
const Default& DefaultValue(std::string_view name) {
    // The transparent comparator lets find take a string_view without building a string.
    static const std::map<std::string, Default, std::less<>> table = {
        {"_EmissionColor", {0, {0, 0, 0, 0}}},
        {"_remainingDirtGlowColor", {0, {1.0f, 0.85f, 0.25f, 1}}},
        {"_remainingDirtGlowAmount", {0, {}}},
        {"_tintAmount", {0, {}}},
        {"_DissolveAmount", {0, {}}},
        {"_EdgeColor", {0, {1.0f, 0.55f, 0.1f, 1}}},
        {"_EdgeWidth", {0.05f, {}}},
        {"_ScrollSpeed", {1.0f, {}}},
        {"_Length", {1.0f, {}}},
        {"_EndFade", {0.03f, {}}},
        {"_StartWidth", {1.0f, {}}},
        {"_Additive", {0, {}}},
    };
    static const Default plain;
    auto it = table.find(name);
    return it == table.end() ? plain : it->second;
}

// Gives a zero vector with ok false for a float or a texture, so the caller must check ok before
// using the result.
Vec4 AsVector(const Material::Parameter& p, bool& ok) {
    ok = true;
    if (const Color* c = std::get_if<Color>(&p)) return {c->r, c->g, c->b, c->a};
    if (const Vec4* v = std::get_if<Vec4>(&p)) return *v;
    ok = false;
    return {};
}

bool IsValue(const ShaderProgram::Uniform& u) {
    return !u.name.empty() && u.name.front() == '_';
}

bool EndsWithSet(const std::string& name) {
    return name.size() > 3 && name.ends_with("Set");
}

}  // namespace

void MaterialBinder::Bind(const ShaderProgram& program, const Material* material) {
    const Material::ParameterMap* params = material ? &material->Parameters() : nullptr;
    for (const ShaderProgram::Uniform& u : program.Uniforms()) {
        if (!IsValue(u)) continue;
        // Without a material the iterator is only a placeholder; the next line tests params before
        // comparing it.
        auto it = params ? params->find(u.name) : Material::ParameterMap::const_iterator{};
        const Material::Parameter* p = params && it != params->end() ? &it->second : nullptr;
        // "_DirtMaskSet" becomes 1 when the material has "_DirtMask", whatever kind of value that
        // is. A parameter named "_DirtMaskSet" itself takes precedence and goes through BindOne.
        if (p == nullptr && (u.type == GL_BOOL || u.type == GL_INT) && EndsWithSet(u.name)) {
            const std::string given = u.name.substr(0, u.name.size() - 3);
            glUniform1i(u.location, params && params->find(given) != params->end() ? 1 : 0);
            continue;
        }
        BindOne(u, p, material);
    }
}

void MaterialBinder::BindOne(const ShaderProgram::Uniform& u, const Material::Parameter* p,
                             const Material* material) {
    const Default& d = DefaultValue(u.name);
    bool ok = p != nullptr;
    switch (u.type) {
        case GL_FLOAT: {
            const float* f = p ? std::get_if<float>(p) : nullptr;
            ok = f != nullptr;
            glUniform1f(u.location, f ? *f : d.f);
            break;
        }
        case GL_FLOAT_VEC2:
        case GL_FLOAT_VEC3:
        case GL_FLOAT_VEC4: {
            Vec4 v = p ? AsVector(*p, ok) : d.v;
            if (!ok) v = d.v;
            // Shorter vectors take the leading components, so a colour sent to a vec3 loses its
            // alpha.
            if (u.type == GL_FLOAT_VEC4) glUniform4f(u.location, v.x, v.y, v.z, v.w);
            if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, v.x, v.y, v.z);
            if (u.type == GL_FLOAT_VEC2) glUniform2f(u.location, v.x, v.y);
            break;
        }
        case GL_SAMPLER_2D: {
            const TexturePtr* t = p ? std::get_if<TexturePtr>(p) : nullptr;
            ok = t != nullptr;
            // Only the texture is bound here; the sampler uniform must already point at u.unit.
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, t ? textures_.Get(*t) : textures_.White());
            break;
        }
        case GL_BOOL:
        case GL_INT: {
            const float* f = p ? std::get_if<float>(p) : nullptr;
            ok = f != nullptr;
            // The cast cuts towards zero, so 0.9 arrives as 0, and as false for a bool.
            glUniform1i(u.location, static_cast<int>(f ? *f : d.f));
            break;
        }
        default:
            ok = p == nullptr;
            break;  // a type no material value maps to keeps GL's zero
    }
    // A non-null p points into the material's own map, so material cannot be null when it is
    // reported.
    if (p != nullptr && !ok) ReportMismatch(material, u.name);
}

void MaterialBinder::ReportMismatch(const Material* material, const std::string& uniform) {
    const std::string key = fmt::format("{}|{}|{}", material->Name(), material->Shader(), uniform);
    // Bind may run for each draw; the set keeps one warning per material, shader and uniform.
    if (!reported_.insert(key).second) return;
    Log::Warning(
        fmt::format("material '{}': parameter '{}' is not the kind shader '{}' takes; its default is "
                    "used",
                    material->Name(), uniform, material->Shader()));
}

}  // namespace jw
