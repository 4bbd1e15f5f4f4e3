// Scene files: JSON under assets/scenes/ describing objects (names, active flags, transforms, children,
// components with field values by their exact field names), prefabs from assets/prefabs/ with
// overrides, references to objects and components by path, and assets by name.
//
//   {"objects": [
//     {"name": "Player", "position": [0, 1, 0], "euler": [0, 90, 0],
//      "components": [{"type": "Spinner", "speed": 30, "target": "Props/Barrel"}],
//      "children": [...]},
//     {"prefab": "coin", "name": "Coin 1", "position": [2, 0, 0],
//      "overrides": [{"path": "Sparkle", "type": "Light", "field": "intensity", "value": 2}]}
//   ]}
//
// References are slash paths from the scene root; inside a prefab, a path that starts with "./" is
// relative to the prefab instance's root. A bad file is refused whole, with one error naming the
// file, the JSON path and the problem; nothing half-loads and no hook runs.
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
};

}  // namespace jw
