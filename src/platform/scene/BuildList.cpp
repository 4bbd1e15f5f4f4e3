/*
 * Loads the ordered list of scenes from a JSON array and finds scenes by position or by name. Both
 * lookups search entries_ and hand back copies, so a result stays usable after the list is
 * replaced. A name the list lacks can still match a scene file on disk.
 */
#include "platform/scene/BuildList.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/base/AssetPaths.hpp"
#include "platform/base/FileRead.hpp"

namespace jw {

namespace {
// A build list names a few scenes; a file this large is not one.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;
}  // namespace

Status BuildList::Read(const std::filesystem::path& file) {
    JW_TRY(text, ReadFileText(file, kMaxFileBytes));
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
    // check reports.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_array())
        return Error{fmt::format("{}: expected a JSON array", file.string())};
    std::vector<Entry> entries;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string())
            return Error{fmt::format("{}: /{}: expected {{\"name\": ..., \"file\": ...}}", file.string(), i)};
        // The array position becomes the build index, which ByIndex relies on, so reordering the
        // file renumbers its scenes.
        entries.push_back({static_cast<int>(i), e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
    // Reached only when every entry passed; a failed read leaves the previous list in place.
    entries_ = std::move(entries);
    return {};
}

std::optional<BuildList::Entry> BuildList::ByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return std::nullopt;
    return entries_[index];
}

std::optional<BuildList::Entry> BuildList::ByName(std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return e;
    // Listed names win over files. Refusing '/' limits the search to files directly in the scenes
    // folder.
    if (!AssetPaths::CheckName(name).ok() || name.find('/') != std::string_view::npos) return std::nullopt;
    const std::string file = std::string(name) + ".json";
    if (AssetPaths::Resolve("scenes/" + file)) return Entry{-1, std::string(name), file};
    return std::nullopt;
}

}  // namespace jw
