// The build list: build index to scene name and file. Scenes outside the list (a sandbox, a demo) load
// by the name of their file under assets/scenes/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

class BuildList {
  public:
    struct Entry {
        int index = -1;  // -1 for a scene outside the list
        std::string name;
        std::string file;  // relative to the scenes folder
    };

    // Reads assets/scenes/build_list.json: [{"name": "...", "file": "..."}, ...].
    Status Read(const std::filesystem::path& file);
    void Set(std::vector<Entry> entries) { entries_ = std::move(entries); }
    const std::vector<Entry>& Entries() const { return entries_; }

    std::optional<Entry> ByIndex(int index) const;
    // A build-list name, or the stem of a scene file that exists in the scenes folder.
    std::optional<Entry> ByName(std::string_view name) const;

  private:
    std::vector<Entry> entries_;
};

}  // namespace jw
