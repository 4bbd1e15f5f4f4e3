/*
 * Resolves the game's three folders: one absolute root for all of them when an override is given,
 * otherwise a jetwash folder under each base that Base picks.
 */
#include "app/DataDirs.hpp"

#include <cstdlib>

namespace jw {

namespace {
std::filesystem::path Base(const char* variable, const char* fallbackUnderHome) {
    // An empty or relative value is ignored, so XDG_DATA_HOME=saves still gives
    // $HOME/.local/share.
    if (const char* v = std::getenv(variable); v != nullptr && v[0] == '/') return v;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / fallbackUnderHome;
}
}  // namespace

DataDirs DataDirs::FromEnvironment(const std::optional<std::string>& override) {
    if (override) {
        const std::filesystem::path root = std::filesystem::absolute(*override);
        return {root, root, root};
    }
    return {Base("XDG_DATA_HOME", ".local/share") / "jetwash", Base("XDG_CONFIG_HOME", ".config") / "jetwash",
            Base("XDG_STATE_HOME", ".local/state") / "jetwash"};
}

}  // namespace jw
