// Where the game keeps its files, after the XDG base directories: saved values and screenshots in
// $XDG_DATA_HOME/jetwash, the settings override in $XDG_CONFIG_HOME/jetwash, logs in
// $XDG_STATE_HOME/jetwash. --data-dir puts them all in one folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace jw {

struct DataDirs {
    std::filesystem::path data;
    std::filesystem::path config;
    std::filesystem::path state;

    static DataDirs FromEnvironment(const std::optional<std::string>& override);
};

}  // namespace jw
