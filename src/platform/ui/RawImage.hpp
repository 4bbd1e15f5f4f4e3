// A texture drawn as it is, through a window of its texture coordinates: for pictures that are not
// sprites, such as a live dirt mask preview.
#pragma once

#include "platform/render/Texture.hpp"
#include "platform/ui/Graphic.hpp"

namespace jw {

class RawImage : public Graphic {
  public:
    static constexpr const char* kTypeName = "RawImage";
    TexturePtr texture;
    Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates

    static void Describe(TypeBuilder<RawImage>& t);
};

}  // namespace jw
