// The brush stamp written the plain way, as its rules read: the brush and mask blocks read as float
// colours, every texel of the block tested and cleaned one after the other, the block written back.
// The game's stamp must give exactly what this gives.
#pragma once

#include "platform/render/Texture.hpp"

namespace jw::test {

// Returns whether any texel was cleaned.
bool BlockFormStamp(Texture& mask, const Texture& brush, Vec2 textureCoord, Vec2 brushSize, float opacity,
                    float& dirtAmount);

}  // namespace jw::test
