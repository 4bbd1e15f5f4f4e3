/*
 * Keeps a material's shader, transparency and named parameters, and tracks two kinds of change.
 * version_ rises when a setter really changes something; the layout stamp is replaced when a
 * parameter is added, removed or given another type, or when the stamp is assigned over. A
 * MaterialFloat remembers where its float is held and trusts that pointer only while its stamp
 * equals the material's. Code that could move or destroy a held float must therefore renew the
 * stamp.
 */
#include "platform/render/Material.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <atomic>

#include "platform/assets/AssetCodec.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/log/Log.hpp"

namespace jw {

Material::Material(std::string shader, std::string name) : name_(std::move(name)) {
    if (IsKnownShader(shader)) {
        shader_ = std::move(shader);
    } else {
        // The message prints `shader`, which is still intact here because only the other branch
        // moves from it.
        Log::Error(fmt::format("Material '{}': unknown shader '{}'; using 'standard' (known: {})", name_,
                               shader, fmt::join(ShaderNames(), ", ")));
        shader_ = "standard";
    }
}

const std::vector<std::string>& Material::ShaderNames() {
    static const std::vector<std::string> names = {"dirty_surface", "standard",  "tint",    "dissolve",
                                                   "unlit",         "water_jet", "particle"};
    return names;
}

bool Material::IsKnownShader(std::string_view shader) {
    const auto& names = ShaderNames();
    return std::find(names.begin(), names.end(), shader) != names.end();
}

void Material::Shader(std::string_view shader) {
    if (!IsKnownShader(shader)) {
        Log::Error(fmt::format("Material '{}': unknown shader '{}'; it keeps '{}' (known: {})", name_, shader,
                               shader_, fmt::join(ShaderNames(), ", ")));
        return;
    }
    // Setting the same shader again leaves version_ alone, so it does not look like a change.
    if (shader_ == shader) return;
    shader_ = std::string(shader);
    ++version_;
}

void Material::Transparent(bool transparent) {
    if (transparent_ == transparent) return;
    transparent_ = transparent;
    ++version_;
}

uint64_t Material::LayoutStamp::Next() {
    // Starts at 1: a MaterialFloat that has found nothing holds 0. Atomic because nothing keeps
    // materials to the main thread, and a stamp handed out twice would let a MaterialFloat write into
    // a material it was not found on.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The target takes a new stamp instead of the source's. Two materials with one stamp would let a
// MaterialFloat found on the source pass the check on the target and write into the source.
Material::LayoutStamp& Material::LayoutStamp::operator=(const LayoutStamp&) {
    Renew();
    return *this;
}

Material::LayoutStamp& Material::LayoutStamp::operator=(LayoutStamp&& from) noexcept {
    Renew();
    // The source's parameters may have moved away too, so pointers found on it must stop matching
    // as well.
    from.Renew();
    return *this;
}

void Material::Set(std::string_view name, Parameter value) {
    if (name.empty()) {
        Log::Error(fmt::format("Material '{}': a parameter needs a name; nothing was set", name_));
        return;
    }
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        parameters_.emplace(std::string(name), std::move(value));
        layout_.Renew();
    } else {
        // Equality covers type and value. For floats, -0.0 over 0.0 is skipped as equal, while NaN
        // never equals itself, so setting it again raises version_ each time.
        if (it->second == value) return;
        // Has to run before the assignment, after which both indexes would be the same. Changing a
        // float to a colour destroys the float that a MaterialFloat may point to.
        if (it->second.index() != value.index()) layout_.Renew();
        it->second = std::move(value);
    }
    ++version_;
}

void Material::WriteFloat(float& held, float value) {
    if (held == value) return;
    held = value;
    ++version_;
}

// Null means either that the name is missing or that it holds another type. The getters below turn
// both into a default, so GetFloat on a colour gives 0.
template <typename T>
const T* Material::Find(std::string_view name) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? nullptr : std::get_if<T>(&it->second);
}

void Material::SetFloat(std::string_view name, float value) {
    // A float already held is compared and written in place, without a parameter made and compared.
    if (auto it = parameters_.find(name); it != parameters_.end()) {
        // A parameter of another type falls through to Set, which replaces it with a float and
        // renews the stamp.
        if (float* held = std::get_if<float>(&it->second)) return WriteFloat(*held, value);
    }
    Set(name, value);
}

void Material::SetFloat(MaterialFloat& param, float value) {
    // A match also proves held_ is not null: a failed lookup stores 0, and stamps start at 1.
    if (param.layout_ == layout_.value) return WriteFloat(*param.held_, value);
    // Found on another material or before the layout changed (or never): by name, then remember
    // where the float is held now.
    SetFloat(param.Name(), value);
    // Looks up after the set, which may have added the entry and renewed the stamp. With an empty
    // name nothing is stored, so the stamp becomes 0 and the next call goes by name again.
    auto it = parameters_.find(param.Name());
    param.held_ = it == parameters_.end() ? nullptr : std::get_if<float>(&it->second);
    param.layout_ = param.held_ != nullptr ? layout_.value : 0;
}
void Material::SetColor(std::string_view name, Color value) {
    Set(name, value);
}
void Material::SetVector(std::string_view name, Vec4 value) {
    Set(name, value);
}
void Material::SetTexture(std::string_view name, TexturePtr texture) {
    Set(name, std::move(texture));
}

float Material::GetFloat(std::string_view name) const {
    const float* f = Find<float>(name);
    return f ? *f : 0.0f;
}

Color Material::GetColor(std::string_view name) const {
    const Color* c = Find<Color>(name);
    return c ? *c : Color::Clear();
}

Vec4 Material::GetVector(std::string_view name) const {
    const Vec4* v = Find<Vec4>(name);
    return v ? *v : Vec4(0.0f);
}

TexturePtr Material::GetTexture(std::string_view name) const {
    const TexturePtr* t = Find<TexturePtr>(name);
    // Null can mean a missing name, another type, or a texture parameter that was set to null.
    return t ? *t : nullptr;
}

void Material::RemoveParameter(std::string_view name) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return;
    parameters_.erase(it);
    // The erased float is gone, so without a new stamp a MaterialFloat would write through a
    // dangling pointer.
    layout_.Renew();
    ++version_;
}

MaterialPtr Material::Clone() const {
    return std::make_shared<Material>(*this);
}

Status Codec<MaterialPtr>::Read(const Value& v, MaterialPtr& out, const ReadContext&) {
    // The value read is an asset name; the main asset library turns it into the material.
    return ReadAssetName(v, out, "a material asset name",
                         [](std::string_view name) { return AssetLibrary::Main().LoadMaterial(name); });
}

}  // namespace jw
