// Material files: materials/<name>.json under the data folder.
//
//   {"shader": "dirty_surface",
//    "transparent": false,
//    "floats": {"_Glossiness": 0.4},
//    "colors": {"_Color": [1, 0.9, 0.8, 1]},
//    "vectors": {"_Tiling": [2, 2, 0, 0]},
//    "textures": {"_MainTex": "textures/clean_paint.png", "_DirtMask": "textures/mask_full.png"}}
//
// Every key is optional but the shader; a material is solid unless it says "transparent": true. A bad file (malformed JSON, an unknown key or shader, a value
// of the wrong kind, a texture that does not load) is refused whole with an error naming the file, the
// JSON path and the problem.
#pragma once

#include <string_view>

#include "platform/base/Result.hpp"
#include "platform/render/Material.hpp"

namespace jw {

class MaterialFile {
  public:
    static constexpr size_t kMaxFileBytes = 1u << 20;

    // `assetName` is what the material is called and what errors name.
    static Result<MaterialPtr> Load(std::string_view assetName);
    static Result<MaterialPtr> Parse(std::string_view text, std::string_view assetName);
};

}  // namespace jw
