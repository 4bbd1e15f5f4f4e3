// ServiceSettings: how the stand-in services read their settings. A value that is missing keeps the
// default quietly; one that is out of range or of the wrong kind is refused with a log line naming
// the key, and the default is used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace jw::service_settings {

double Number(std::string_view key, double fallback, double min, double max);
bool Flag(std::string_view key, bool fallback);
// One of `allowed` ("" counts as unset when listed).
std::string Choice(std::string_view key, const std::string& fallback,
                   const std::vector<std::string>& allowed);
std::string Text(std::string_view key, const std::string& fallback);

}  // namespace jw::service_settings
