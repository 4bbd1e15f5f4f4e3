// Sets a material's values on the program that draws it, by name. Every uniform whose name starts
// with an underscore is a material value ("_MainTex", "_DirtMask", "_tintAmount"); for each one the
// program declares, the material's parameter of that name is used, or the documented default when the
// material has none (see DefaultValue in MaterialBinder.cpp and the shaders' header comments). A
// parameter the program does not declare is ignored. A bool uniform "<name>Set" tells the shader
// whether the material gave <name>, for shaders whose fallback differs from a neutral value.
#pragma once

#include <set>
#include <string>

#include "platform/desktop/ShaderProgram.hpp"
#include "platform/desktop/TextureCache.hpp"
#include "platform/render/Material.hpp"

namespace jw {

class MaterialBinder {
  public:
    explicit MaterialBinder(TextureCache& textures) : textures_(textures) {}

    // `material` may be null: every value takes its default.
    void Bind(const ShaderProgram& program, const Material* material);

  private:
    void BindOne(const ShaderProgram::Uniform& u, const Material::Parameter* p, const Material* material);
    void ReportMismatch(const Material* material, const std::string& uniform);

    TextureCache& textures_;
    std::set<std::string> reported_;
};

}  // namespace jw
