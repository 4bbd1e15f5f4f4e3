// Scene files and prefabs through the real loader. The input is a scene, optionally followed by
// prefab files after lines "#prefab": those become prefabs/fuzz_0.json, fuzz_1.json, ... in a private
// asset folder, so a scene can place them ({"prefab": "fuzz_0"}) and they can place each other.
#include <fstream>

#include "FuzzSupport.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/SceneFile.hpp"

namespace {

constexpr size_t kMaxPrefabs = 8;

void WritePrefabs(const std::vector<std::string_view>& parts) {
    const auto dir = jw::fuzz::ScratchDir() / "assets" / "prefabs";
    std::filesystem::create_directories(dir);
    for (size_t i = 0; i < kMaxPrefabs; ++i) {
        const auto file = dir / ("fuzz_" + std::to_string(i) + ".json");
        if (i + 1 >= parts.size()) {
            std::filesystem::remove(file);
            continue;
        }
        std::ofstream(file, std::ios::binary | std::ios::trunc) << parts[i + 1];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jw::fuzz::InitEngineOnce();
    static const bool rooted = [] {
        // The scratch folder stands in for the hand-written assets; baked ones stay the build's.
        jw::AssetPaths::SetRoots(jw::fuzz::ScratchDir() / "assets", JETWASH_FUZZ_BAKED_ROOT);
        return true;
    }();
    (void)rooted;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto parts = jw::fuzz::Split(input, "\n#prefab\n");
    WritePrefabs(parts);
    auto scene = jw::SceneFile::Parse(parts[0], "fuzz.json", "Fuzz", -1);
    if (scene) {
        // Waking it runs every hook once, as a real load does; then it ends again.
        jw::Engine::Main().Install(std::move(scene).value());
        jw::Engine::Main().Frame(1.0 / 60.0);
        jw::Engine::Main().Reset();
    }
    return 0;
}
