/*
 * Turns asset names into file paths under two replaceable root folders. Resolve first has
 * CheckName refuse names that could point outside the roots, then looks for a file in each root.
 */
#include "platform/base/AssetPaths.hpp"

#include <fmt/format.h>

namespace jw {

namespace {
std::filesystem::path& Data() {
    static std::filesystem::path p = JETWASH_SOURCE_ASSETS;
    return p;
}
std::filesystem::path& Baked() {
    static std::filesystem::path p = JETWASH_BAKED_ASSETS;
    return p;
}
}  // namespace

const std::filesystem::path& AssetPaths::DataRoot() {
    return Data();
}
const std::filesystem::path& AssetPaths::BakedRoot() {
    return Baked();
}

// Replaces the paths in place, so references from DataRoot and BakedRoot show the new values.
void AssetPaths::SetRoots(std::filesystem::path data, std::filesystem::path baked) {
    Data() = std::move(data);
    Baked() = std::move(baked);
}

Status AssetPaths::CheckName(std::string_view name) {
    if (name.empty()) return Error{"empty asset name"};
    if (name.find("://") != std::string_view::npos || name.starts_with("file:"))
        return Error{fmt::format("asset '{}' is a URL; assets are names inside the asset folder", name)};
    // The colon test catches drive prefixes such as "C:x", which would otherwise replace the root
    // when joined to it.
    if (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':'))
        return Error{
            fmt::format("asset '{}' is an absolute path; assets are names inside the asset folder", name)};
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return Error{fmt::format("asset '{}' has characters an asset name cannot have", name)};
    // Compares whole path components: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return Error{fmt::format("asset '{}' leaves the asset folder", name)};
    return {};
}

Result<std::filesystem::path> AssetPaths::Resolve(std::string_view name) {
    if (Status s = CheckName(name); !s) return Error{s.error()};
    // The data root comes first, so its file wins when both roots have the name.
    for (const auto* root : {&DataRoot(), &BakedRoot()}) {
        std::filesystem::path p = *root / std::filesystem::path(name);
        std::error_code ec;
        // The error_code form reports a failed lookup as false instead of throwing, so the next
        // root is still tried.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return Error{fmt::format("asset '{}' was not found", name)};
}

}  // namespace jw
