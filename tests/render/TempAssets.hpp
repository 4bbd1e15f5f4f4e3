// A throwaway data folder for asset tests: files written into it are found by name before the baked
// ones, and the real folders come back when it goes out of scope. The library's cache is emptied on
// both ends so no test sees another's assets.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace jw::test {

class TempAssets {
  public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `bytes` to the asset `name` (folders made as needed).
    void Write(std::string_view name, std::string_view bytes) const;
    const std::filesystem::path& Root() const { return root_; }
    // Whether the baker's output has the asset (tests of baked assets skip until it does).
    static bool Baked(std::string_view name);

  private:
    std::filesystem::path root_;
    std::filesystem::path oldData_;
    std::filesystem::path oldBaked_;
};

}  // namespace jw::test
