// The scenes the generator writes. A scene is one source file under scenes/ that registers a function
// building it:
//
//   namespace { void Build(SceneBuilder& b) { ... } }
//   static const bool registered = jw::scenegen::AddScene("gun_shop", Build);
//
// and becomes <build>/baked/scenes/gun_shop.json, loaded by name like any scene file.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/SceneBuilder.hpp"

namespace jw::scenegen {

using BuildFunction = void (*)(SceneBuilder&);

struct GeneratedScene {
    std::string name;  // the file's name without ".json"
    BuildFunction build;
};

bool AddScene(std::string name, BuildFunction build);
const std::vector<GeneratedScene>& Scenes();

}  // namespace jw::scenegen
