/*
 * Turns a material's JSON text into a Material, or into an error that says where the text went
 * wrong. Load resolves the asset name, reads the text up to kMaxFileBytes and passes it to Parse,
 * which makes a fresh Material and lets a MaterialReader write each value into it as soon as that
 * value has been checked. The first failure stops the reading and travels back up as a Status. The
 * half-filled material is then dropped, so a caller gets a whole material or none.
 */
#include "platform/render/MaterialFile.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/base/FileRead.hpp"

namespace jw {

namespace {

using json = nlohmann::json;

// Reads the sections of one material document; every failure is "JSON path: problem".
class MaterialReader {
  public:
    explicit MaterialReader(Material& material) : material_(material) {}

    Status Read(const json& doc) {
        if (!doc.is_object()) return Fail("/", fmt::format("expected an object, got {}", doc.type_name()));
        // nlohmann's json keeps object keys sorted, so sections are read in alphabetical order and
        // not as written. A name used in two sections ends with the later one's value: under both
        // "colors" and "floats" it becomes a float.
        for (const auto& [key, value] : doc.items()) {
            Status s = key == "shader"        ? ReadShader(value)
                       : key == "transparent" ? ReadTransparent(value)
                       : key == "floats"      ? ReadSection(key, value, &MaterialReader::ReadFloat)
                       : key == "colors"      ? ReadSection(key, value, &MaterialReader::ReadColor)
                       : key == "vectors"     ? ReadSection(key, value, &MaterialReader::ReadVector)
                       : key == "textures"
                           ? ReadSection(key, value, &MaterialReader::ReadTexture)
                           : Fail("/" + key,
                                  "unknown key (expected shader, transparent, floats, colors, "
                                  "vectors or textures)");
            if (!s) return s;
        }
        // Checked after the loop, so a problem inside a section is reported first. Without this
        // check the material would quietly keep the shader that Parse created it with.
        if (!doc.contains("shader")) return Fail("/shader", "missing: a material must name its shader");
        return {};
    }

  private:
    using Reader = Status (MaterialReader::*)(const std::string& pointer, const std::string& name,
                                              const json& value);

    static Status Fail(const std::string& pointer, const std::string& problem) {
        return Error{fmt::format("{}: {}", pointer, problem)};
    }

    Status ReadShader(const json& v) {
        if (!v.is_string())
            return Fail("/shader", fmt::format("expected a shader name, got {}", v.type_name()));
        // get_ref throws on another kind of value, so the string check above has to come first.
        const auto& shader = v.get_ref<const std::string&>();
        // Material::Shader only logs an unknown name and keeps the old shader, so the name is
        // tested here to make it an error of the file.
        if (!Material::IsKnownShader(shader))
            return Fail("/shader", fmt::format("unknown shader '{}' (known: {})", shader,
                                               fmt::join(Material::ShaderNames(), ", ")));
        material_.Shader(shader);
        return {};
    }

    Status ReadTransparent(const json& v) {
        if (!v.is_boolean())
            return Fail("/transparent", fmt::format("expected true or false, got {}", v.type_name()));
        material_.Transparent(v.get<bool>());
        return {};
    }

    // Runs one reader over all the named values of a section, extending the path for each, as in
    // "/floats/_Glossiness". An empty section is accepted and sets nothing.
    Status ReadSection(const std::string& key, const json& section, Reader reader) {
        const std::string pointer = "/" + key;
        if (!section.is_object())
            return Fail(pointer,
                        fmt::format("expected an object of named values, got {}", section.type_name()));
        for (const auto& [name, value] : section.items())
            if (Status s = (this->*reader)(pointer + "/" + name, name, value); !s) return s;
        return {};
    }

    // `out` must have room for `max` floats. Only as many as the array holds are written, so the
    // caller's initial values stand for the rest.
    static Status ReadNumbers(const std::string& pointer, const json& v, size_t min, size_t max, float* out) {
        if (!v.is_array() || v.size() < min || v.size() > max)
            return Fail(pointer, min == max ? fmt::format("expected an array of {} numbers", min)
                                            : fmt::format("expected an array of {} or {} numbers", min, max));
        for (size_t i = 0; i < v.size(); ++i)
            if (Status s = ReadOne(fmt::format("{}/{}", pointer, i), v[i], out[i]); !s) return s;
        return {};
    }

    // A number that a float can hold: finite, and no larger than the largest float.
    static Status ReadOne(const std::string& pointer, const json& v, float& out) {
        // Tested as a double, before narrowing: 1e39 is finite here but above the largest float
        // (about 3.4e38), so the next check refuses it. Whole numbers pass too.
        if (!v.is_number() || !std::isfinite(v.get<double>()))
            return Fail(pointer, "expected a finite number");
        if (std::fabs(v.get<double>()) > std::numeric_limits<float>::max())
            return Fail(pointer, fmt::format("{} is too large for a float", v.get<double>()));
        out = v.get<float>();
        return {};
    }

    Status ReadFloat(const std::string& pointer, const std::string& name, const json& v) {
        float f = 0;
        if (Status s = ReadOne(pointer, v, f); !s) return s;
        material_.SetFloat(name, f);
        return {};
    }

    Status ReadColor(const std::string& pointer, const std::string& name, const json& v) {
        // Alpha starts at 1, so [1, 0.9, 0.8] gives an opaque colour.
        float c[4] = {0, 0, 0, 1};
        if (Status s = ReadNumbers(pointer, v, 3, 4, c); !s) return s;
        material_.SetColor(name, Color{c[0], c[1], c[2], c[3]});
        return {};
    }

    Status ReadVector(const std::string& pointer, const std::string& name, const json& v) {
        float f[4] = {0, 0, 0, 0};
        if (Status s = ReadNumbers(pointer, v, 4, 4, f); !s) return s;
        material_.SetVector(name, Vec4(f[0], f[1], f[2], f[3]));
        return {};
    }

    Status ReadTexture(const std::string& pointer, const std::string& name, const json& v) {
        // null is an explicit "no texture" and does not go through the asset library.
        if (v.is_null()) {
            material_.SetTexture(name, nullptr);
            return {};
        }
        if (!v.is_string())
            return Fail(pointer, fmt::format("expected a texture asset name, got {}", v.type_name()));
        // The texture is loaded while the material is being read, so one that fails to load fails
        // the material as well.
        auto texture = AssetLibrary::Main().LoadTexture(v.get_ref<const std::string&>());
        if (!texture) return Fail(pointer, texture.error());
        material_.SetTexture(name, std::move(texture.value()));
        return {};
    }

    Material& material_;
};

}  // namespace

Result<MaterialPtr> MaterialFile::Parse(std::string_view text, std::string_view assetName) {
    json doc;
    try {
        // Empty text is a syntax error as well. Only this call needs the try: the reader checks a
        // value's kind before it converts it.
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number out of range (1e999)
        std::string what = e.what();
        // The library's messages open with a bracketed tag such as
        // "[json.exception.parse_error.101] "; only the text after it is kept.
        if (auto pos = what.find("] "); pos != std::string::npos) what.erase(0, pos + 2);
        return Error{fmt::format("{}: /: malformed JSON: {}", assetName, what)};
    }
    auto material = std::make_shared<Material>("standard", std::string(assetName));
    MaterialReader reader(*material);
    // Adds the asset name to the reader's path and problem, giving "name: /floats/_Glossiness:
    // expected a finite number".
    if (Status s = reader.Read(doc); !s) return Error{fmt::format("{}: {}", assetName, s.error())};
    return material;
}

Result<MaterialPtr> MaterialFile::Load(std::string_view assetName) {
    auto path = AssetPaths::Resolve(assetName);
    if (!path) return Error{path.error()};
    auto text = ReadFileText(path.value(), kMaxFileBytes);
    if (!text) return Error{fmt::format("{}: /: {}", assetName, text.error())};
    return Parse(text.value(), assetName);
}

}  // namespace jw
