// The scene generator: builds every registered scene through the SceneBuilder and the game's real
// registry, writes it as JSON into the output folder, and reads the file back through the scene
// loader, so a scene that would not load fails the build with the loader's own message.
//
//   jetwash_scenegen <output folder>          every scene
//   jetwash_scenegen <output folder> demo     only the named ones
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GeneratedScenes.hpp"
#include "app/GameTypes.hpp"
#include "platform/demo/DemoTypes.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneFile.hpp"

namespace {

bool Generate(const jw::scenegen::GeneratedScene& scene, const std::filesystem::path& folder) {
    const std::string file = scene.name + ".json";
    jw::SceneBuilder builder(file);
    scene.build(builder);
    const std::string text = builder.ToJson();
    if (auto built = builder.Build(scene.name, -1); !built) {
        fmt::print(stderr, "scenegen: {}\n", built.error());
        return false;
    }
    if (auto loaded = jw::SceneFile::Parse(text, file, scene.name, -1); !loaded) {
        fmt::print(stderr, "scenegen: the written file does not load: {}\n", loaded.error());
        return false;
    }
    const std::filesystem::path path = folder / file;
    const std::filesystem::path temporary = folder / (file + ".part");
    std::ofstream(temporary, std::ios::binary) << text;
    std::filesystem::rename(temporary, path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fmt::print(stderr, "usage: jetwash_scenegen <output folder> [scene...]\n");
        return 2;
    }
    jw::RegisterAllTypes();
    jw::RegisterDemoTypes();  // the demo scene's components
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::string> only(argv + 2, argv + argc);
    bool ok = true;
    for (const auto& scene : jw::scenegen::Scenes())
        if (only.empty() || std::find(only.begin(), only.end(), scene.name) != only.end())
            ok = Generate(scene, folder) && ok;
    return ok ? 0 : 1;
}
