#include "platform/scene/BuildList.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/base/AssetPaths.hpp"

namespace jw {

Status BuildList::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return Error{fmt::format("{}: cannot be read", file.string())};
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_array())
        return Error{fmt::format("{}: expected a JSON array", file.string())};
    std::vector<Entry> entries;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string())
            return Error{fmt::format("{}: /{}: expected {{\"name\": ..., \"file\": ...}}", file.string(), i)};
        entries.push_back({static_cast<int>(i), e["name"].get<std::string>(), e["file"].get<std::string>()});
    }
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
    if (!AssetPaths::CheckName(name).ok() || name.find('/') != std::string_view::npos) return std::nullopt;
    const std::string file = std::string(name) + ".json";
    if (AssetPaths::Resolve("scenes/" + file)) return Entry{-1, std::string(name), file};
    return std::nullopt;
}

}  // namespace jw
