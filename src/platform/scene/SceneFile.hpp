// Scene files: JSON under assets/scenes/ describing objects (names, active flags, transforms, children,
// components with field values by their exact field names), prefabs from assets/prefabs/ with
// overrides, references to objects and components by path, and assets by name.
//
//   {"objects": [
//     {"name": "Player", "position": [0, 1, 0], "euler": [0, 90, 0],
//      "components": [{"type": "Spinner", "speed": 30, "target": "../Props/Barrel"}],
//      "children": [...]},
//     {"prefab": "coin", "name": "Coin 1", "position": [2, 0, 0],
//      "overrides": [{"path": "Sparkle", "type": "Light", "field": "intensity", "value": 2}]}
//   ]}
//
// References are slash paths relative to the object that holds them: "Nozzle/Spray" a child of the
// holder, "." the holder, ".." its parent ("../../Canvas/Bar"; above a root, the scene's roots). A
// reference inside a prefab never climbs out of the prefab: the scene that places it sets such
// fields with overrides, whose values are relative to the object they change. A bad file is refused whole,
// with one error naming the file, the JSON path and the problem; nothing half-loads and no hook runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/Result.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

class SceneFile {
  public:
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxDepth = 128;
    static constexpr size_t kMaxArray = 65536;

    // Builds the scene without waking it: no hook has run when this returns.
    static Result<std::unique_ptr<Scene>> Load(const std::filesystem::path& file, std::string name,
                                               int buildIndex);
    // The same from text, for tests; `file` only names it in messages.
    static Result<std::unique_ptr<Scene>> Parse(std::string_view text, const std::string& file,
                                                std::string name, int buildIndex);
    // Places a copy of prefab `prefab` (assets/prefabs/<prefab>.json) under `parent`, in its scene,
    // and wakes it: its components get their hooks as any object that becomes active. The prefab's
    // file is read once per scene. A bad prefab places nothing and says why.
    // A null parent places it at the root of the current scene.
    static Result<SceneObject*> Instantiate(std::string_view prefab, SceneObject* parent);
};

inline Result<SceneObject*> Instantiate(std::string_view prefab, SceneObject* parent) {
    return SceneFile::Instantiate(prefab, parent);
}

}  // namespace jw
