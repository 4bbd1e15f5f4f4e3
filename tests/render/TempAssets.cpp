/*
 * Puts a fresh temporary folder in place of the data root for the life of the object and leaves
 * the baked root alone. The roots and the asset cache are shared by the whole process, so nested
 * instances must end in reverse order, or the wrong root is restored.
 */
#include "TempAssets.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "platform/assets/AssetLibrary.hpp"
#include "platform/base/AssetPaths.hpp"

namespace jw::test {

TempAssets::TempAssets() : oldData_(AssetPaths::DataRoot()), oldBaked_(AssetPaths::BakedRoot()) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test runs apart, and the counter separates instances within
    // one run.
    root_ = std::filesystem::temp_directory_path() /
            ("jetwash-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    AssetPaths::SetRoots(root_, oldBaked_);
    AssetLibrary::Main().Clear();
}

TempAssets::~TempAssets() {
    AssetLibrary::Main().Clear();
    AssetPaths::SetRoots(oldData_, oldBaked_);
    // With an error code a failed removal is ignored and does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TempAssets::Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = root_ / std::filesystem::path(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempAssets::Baked(std::string_view name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(AssetPaths::BakedRoot() / std::filesystem::path(name), ec);
}

}  // namespace jw::test
