// How the builder places a prefab: the scene-file front end reads the prefab's file (once, through
// the builder's PrefabCache) into the builder. Private to the scene loader.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/SceneBuilder.hpp"

namespace jw::detail {

// Builds prefab `name` under `parent` (null: a root); errors name `pointer`, the placing site.
SceneBuilder::Node PlacePrefab(SceneBuilder& b, std::string_view name, SceneObject* parent,
                               const std::string& pointer);

}  // namespace jw::detail
