// Settings: the game's few configurable values (link addresses, advertising unit ids, the test-unit
// switch, the consent test device id). assets/settings.json holds every default; a player's
// settings.json in the config directory may override any of them. An override that is not valid, or
// that names a key the defaults do not have, or gives a value of another kind, is reported with the
// file and key and ignored: the defaults stay.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

class Settings {
  public:
    static Settings& Main();

    // Reads the defaults (an error stops the game: the shipped file must be right), then the override.
    Status Load(const std::filesystem::path& defaults, const std::filesystem::path& overrides);
    void Set(std::string key, Value value) { values_[std::move(key)] = std::move(value); }

    std::string GetString(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    double GetNumber(std::string_view key) const;
    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }

    // Settings files are a few hundred bytes; anything past this is not one.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

  private:
    Status ReadFile(const std::filesystem::path& file, bool isOverride);
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace jw
