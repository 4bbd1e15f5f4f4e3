// A material: which shader draws a surface and the named values it draws with (floats, colours,
// vectors, textures). Materials are shared assets loaded from materials/<name>.json; a MeshRenderer
// hands out its own copy (MeshRenderer::GetMaterial) so that changing one car's dirt mask leaves the
// others alone. The renderer walks Parameters() and re-reads them when Version() moves on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/MaterialFloat.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/Codec.hpp"

namespace jw {

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
  public:
    // One name holds one value: setting a colour under a float's name replaces the float.
    using Parameter = std::variant<float, Color, Vec4, TexturePtr>;
    using ParameterMap = std::map<std::string, Parameter, std::less<>>;

    explicit Material(std::string shader = "standard", std::string name = {});

    // The asset name it was loaded under ("materials/dirty_car.json"); instances keep their source's.
    const std::string& Name() const { return name_; }
    void Name(std::string name) { name_ = std::move(name); }

    const std::string& Shader() const { return shader_; }
    // Unknown shader names are refused (logged) and the current shader stays.
    void Shader(std::string_view shader);
    static bool IsKnownShader(std::string_view shader);
    static const std::vector<std::string>& ShaderNames();

    // See-through surfaces are drawn after the solid ones, far to near, blended and without writing
    // depth. It is the material's choice, not its shader's: any shader's surface may be see-through.
    bool Transparent() const { return transparent_; }
    void Transparent(bool transparent);

    // Absent parameters (or ones of another kind) read as 0, a transparent black, a zero vector and
    // no texture.
    void SetFloat(std::string_view name, float value);
    // The same as SetFloat(param.Name(), value), for what sets a float every frame: no look-up by name
    // while this material's parameter layout stays as it was when `param` last found the float.
    void SetFloat(MaterialFloat& param, float value);
    float GetFloat(std::string_view name) const;
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, Vec4 value);
    Vec4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr texture);
    TexturePtr GetTexture(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }
    void RemoveParameter(std::string_view name);

    const ParameterMap& Parameters() const { return parameters_; }
    // Moves on with every change of the shader or a parameter.
    uint64_t Version() const { return version_; }

    // A copy with the same shader and parameters; textures are shared, not duplicated.
    MaterialPtr Clone() const;

  private:
    // Tells a MaterialFloat whether the float it found is still where it was: renewed whenever a
    // parameter is added, removed or changes kind. Stamps come from one counter for all materials and a
    // copy or a move gets new ones, so no two materials share a stamp: not a clone, nor a material made
    // later where a freed one was.
    struct LayoutStamp {
        LayoutStamp() = default;
        LayoutStamp(const LayoutStamp&) {}
        // The moved-from material has lost the held values, so it needs a new stamp too.
        LayoutStamp(LayoutStamp&& from) noexcept { from.Renew(); }
        LayoutStamp& operator=(const LayoutStamp&);
        LayoutStamp& operator=(LayoutStamp&& from) noexcept;
        void Renew() { value = Next(); }
        static uint64_t Next();

        uint64_t value = Next();
    };

    void Set(std::string_view name, Parameter value);
    void WriteFloat(float& held, float value);
    template <typename T>
    const T* Find(std::string_view name) const;

    std::string shader_;
    std::string name_;
    bool transparent_ = false;
    ParameterMap parameters_;
    uint64_t version_ = 1;
    LayoutStamp layout_;
};

template <>
struct Codec<MaterialPtr> {
    static constexpr const char* kName = "material asset";
    static Status Read(const Value& v, MaterialPtr& out, const ReadContext&);
    static Value Write(const MaterialPtr& m) { return m ? Value(m->Name()) : Value(); }
};

}  // namespace jw
