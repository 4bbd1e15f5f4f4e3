// Objects taken over from a hand-made scene file into a generated one: the gameplay scenes and the
// level-play test scene reuse the first-person player rig of the sandbox yard as its author keeps it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/SceneBuilder.hpp"

namespace jw::scenegen {

class CopiedObjects {
  public:
    // Reads assets/scenes/<scene>.json; a file that cannot be read fails the build with its reason.
    CopiedObjects(SceneBuilder& b, const std::string& scene);
    // Replaces (or adds) a component's field as it is copied: `path` from the roots, the type's name.
    void Patch(const std::string& path, const std::string& type, const std::string& field, Value value);
    // Copies the root object `name` (its children, components, prefabs and overrides) as a root.
    SceneBuilder::Node CopyRoot(const std::string& name);

  private:
    SceneBuilder& b_;
    std::string file_;
    std::vector<std::pair<std::string, std::string>> roots_;  // name, JSON text
    std::map<std::string, std::map<std::string, Value>> patches_;  // "path|type" -> field -> value
};

}  // namespace jw::scenegen
