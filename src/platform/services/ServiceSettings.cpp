/*
 * Reads single values from the main settings and falls back to the caller's default. Number and
 * Choice also check the value and report a refusal through Refuse; Flag and Text take what is
 * stored. The default itself is not checked, so the caller must pass one that fits its own limits.
 */
#include "platform/services/ServiceSettings.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Settings.hpp"
#include "platform/log/Log.hpp"

namespace jw::service_settings {

namespace {

void Refuse(std::string_view key, std::string_view why, std::string_view fallback) {
    Log::Error(fmt::format("settings: \"{}\" {}; using the default {}", key, why, fallback));
}

}  // namespace

double Number(std::string_view key, double fallback, double min, double max) {
    const Settings& s = Settings::Main();
    if (!s.Has(key)) return fallback;
    // The settings loader already refuses an override of another kind than the shipped default.
    const double v = s.GetNumber(key);
    // Both limits are allowed and nothing is clamped: with 0 to 1, a stored 1 is kept, while 1.5
    // gives the default and not 1. NaN needs the isfinite test, as it compares false with both
    // limits.
    if (!std::isfinite(v) || v < min || v > max) {
        Refuse(key, fmt::format("must be from {} to {}, not {}", min, max, v), fmt::format("{}", fallback));
        return fallback;
    }
    return v;
}

bool Flag(std::string_view key, bool fallback) {
    const Settings& s = Settings::Main();
    return s.Has(key) ? s.GetBool(key) : fallback;
}

std::string Choice(std::string_view key, const std::string& fallback,
                   const std::vector<std::string>& allowed) {
    const Settings& s = Settings::Main();
    if (!s.Has(key)) return fallback;
    const std::string v = s.GetString(key);
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end()) {
        std::string list;
        // The separator is left out before the first entry, so ask, allow and deny become "ask",
        // "allow", "deny".
        for (const std::string& a : allowed) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", a);
        Refuse(key, fmt::format("must be one of {}, not \"{}\"", list, v), fmt::format("\"{}\"", fallback));
        return fallback;
    }
    return v;
}

std::string Text(std::string_view key, const std::string& fallback) {
    const Settings& s = Settings::Main();
    return s.Has(key) ? s.GetString(key) : fallback;
}

}  // namespace jw::service_settings
