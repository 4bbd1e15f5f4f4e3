// Direct SQL on a SQLite file, for tests and tools that must look inside a store file or craft a
// foreign one. The game itself uses PreferencesStore; nothing here is for game code.
// NOTE: the SQL is run as given. Never build it from player data.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw::sqlite_tool {

// Runs a script (several statements allowed), creating the file if it does not exist.
Status Execute(const std::filesystem::path& file, std::string_view sql);
// Every row of a query on an existing file, columns as text joined by '|'.
Result<std::vector<std::string>> Query(const std::filesystem::path& file, std::string_view sql);

}  // namespace jw::sqlite_tool
