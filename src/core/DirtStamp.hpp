// DirtStamp: stamps a brush into a dirt mask, the heart of cleaning. A stamp is a disc of the brush's
// half width around the hit texel, cut by the mask's edges; inside it every texel whose green (dirt)
// value is still above 0.9 loses (green x brush green) x opacity of it, down to a floor of 0.01, and
// the object's dirt counter loses the full amount.
//
// The stamp works in place on the mask's green plane (it makes the mask compact: one byte per texel),
// touches only the rows of the disc that hold dirt, and
// looks each texel's result up in a table made once per opacity; yet it gives exactly what reading the
// pixel block as float colours, cleaning it texel by texel and writing it back would give: the same
// bytes, and the dirt counter lowered texel by texel in block order (rows bottom to top, each left to
// right), since the order of float subtractions shows in the result. The brush is indexed as that
// block form indexes it: block element i meets brush block element i, so where the mask's edge clips
// the stamp the brush is read with the clipped row length.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"

namespace jw {

class Texture;

class DirtStamp {
  public:
    // Only texels whose green value is above this are cleaned (single precision).
    static constexpr float kCleanAbove = 0.9f;
    // A cleaned texel never drops below this green value.
    static constexpr float kFloor = 0.01f;

    // Stamps `brush` (its green channel weights the stamp) at `textureCoord` (0..1 across the mask) in
    // a `brushSize` block of mask texels. Lowers `dirtAmount` by what it cleans. When any texel was
    // cleaned it marks the stamp's block as written and returns true; the caller applies the mask.
    // Both textures must be readable; the coordinate must be finite.
    bool Apply(Texture& mask, const Texture& brush, Vec2 textureCoord, Vec2 brushSize, float brushOpacity,
               float& dirtAmount);

    // The texel a coordinate lands on: coord x size truncated, clamped into 0 .. size-1.
    static int TexelIndex(float coord, int size);
    // The stamp's half size along one axis: the smaller of half the brush and half the truncated
    // stamp size (integer halves); 0 or less means no stamp.
    static int HalfSize(int brushTexels, float stampSize);
    // Whether the texel (dx, dy) from the hit texel lies in the disc of radius `half`, as floats.
    static bool InDisc(int dx, int dy, int half);

  private:
    // The green bytes of the `count` brush texels that block elements first, first + 1, ... meet.
    const uint8_t* BrushRun(const Texture& brush, int rowLength, int first, int count);
    // What a dirty texel gives up and the green it is left with, for each dirty green byte and brush
    // green byte at this opacity: the cleaning arithmetic done once per opacity instead of per texel.
    void PrepareTable(float opacity);
    void CleanRun(uint8_t* greens, const uint8_t* brushGreens, int count, float& dirtAmount) const;

    std::vector<uint8_t> brushRun_;  // the brush greens of one row of the stamp
    uint32_t tableKey_ = 0;          // the opacity's bits the table was made for
    std::vector<float> taken_;
    std::vector<uint8_t> newGreen_;
};

}  // namespace jw
