/*
 * Keeps named settings in one map, filled from two JSON files and read back by kind. Load empties
 * the map, reads the defaults, then lets the override file replace values that are already there.
 * ReadFile gathers a whole file before it touches the map, so a rejected file changes nothing. The
 * getters don't report a missing key or a value of another kind: they answer an empty string,
 * false or 0.
 */
#include "platform/base/Settings.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/base/FileRead.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/JsonValue.hpp"

namespace jw {

Settings& Settings::Main() {
    static Settings settings;
    return settings;
}

Status Settings::ReadFile(const std::filesystem::path& file, bool isOverride) {
    // A named pipe or a link to a device in the player's folder must not hang or flood the start.
    auto text = ReadFileText(file, kMaxFileBytes);
    if (!text) return Error{text.error()};
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // check turns into an error.
    nlohmann::json j = nlohmann::json::parse(text.value(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return Error{fmt::format("{}: expected a JSON object of settings", file.string())};
    std::map<std::string, Value, std::less<>> read;
    for (const auto& [key, item] : j.items()) {
        if (!item.is_string() && !item.is_boolean() && !item.is_number())
            return Error{
                fmt::format("{}: /{}: a setting is a string, a boolean or a number", file.string(), key)};
        auto v = JsonToValue(item, 1);
        if (!v) return Error{fmt::format("{}: /{}{}", file.string(), key, v.error())};
        if (isOverride) {
            auto known = values_.find(key);
            if (known == values_.end())
                return Error{fmt::format("{}: /{}: there is no such setting", file.string(), key)};
            // Numbers match by being numbers, whatever their exact kind, so 0.5 may override a
            // default of 1; other values must have the same kind.
            const bool sameKind = known->second.IsNumber() ? v.value().IsNumber()
                                                           : known->second.GetKind() == v.value().GetKind();
            if (!sameKind)
                return Error{
                    fmt::format("{}: /{}: expected a {}", file.string(), key, known->second.KindName())};
        }
        read[key] = std::move(v.value());
    }
    // Reached only when every entry has passed, so one bad key rejects the whole file.
    for (auto& [key, value] : read) values_[key] = std::move(value);
    return {};
}

Status Settings::Load(const std::filesystem::path& defaults, const std::filesystem::path& overrides) {
    values_.clear();
    if (Status s = ReadFile(defaults, false); !s) return s;
    std::error_code ec;
    // The error_code form doesn't throw; a path that can't be checked counts as no override.
    if (std::filesystem::exists(overrides, ec))
        if (Status s = ReadFile(overrides, true); !s) Log::Error("settings override ignored: " + s.error());
    return {};
}

std::string Settings::GetString(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.GetKind() == Value::Kind::String ? it->second.AsString()
                                                                              : std::string();
}

bool Settings::GetBool(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.GetKind() == Value::Kind::Bool && it->second.AsBool();
}

double Settings::GetNumber(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.IsNumber() ? it->second.AsNumber() : 0.0;
}

}  // namespace jw
