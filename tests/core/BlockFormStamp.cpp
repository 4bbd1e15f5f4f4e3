/*
 * Cleans a disc of texels around the hit texel by lowering green in a float copy of the mask
 * block, and takes the same amounts off dirtAmount.
 */
#include "BlockFormStamp.hpp"

#include <algorithm>
#include <cmath>

namespace jw::test {

bool BlockFormStamp(Texture& mask, const Texture& brush, Vec2 textureCoord, Vec2 brushSize, float opacity,
                    float& dirtAmount) {
    const int w = mask.Width();
    const int h = mask.Height();
    const int px = std::clamp(static_cast<int>(textureCoord.x * static_cast<float>(w)), 0, w - 1);
    const int py = std::clamp(static_cast<int>(textureCoord.y * static_cast<float>(h)), 0, h - 1);
    // Halves are whole texels and capped by the brush: brush 16 with stamp 64 gives 8, and a stamp
    // below 2 gives 0, which is refused.
    const int halfW = std::min(brush.Width() / 2, static_cast<int>(brushSize.x) / 2);
    const int halfH = std::min(brush.Height() / 2, static_cast<int>(brushSize.y) / 2);
    if (halfW <= 0 || halfH <= 0) return false;
    const std::vector<Color> brushBlock = brush.GetPixels(0, 0, 2 * halfW, 2 * halfH);
    const int x0 = std::max(0, px - halfW);
    const int y0 = std::max(0, py - halfH);
    const int bw = std::min(w, px + halfW) - x0;
    const int bh = std::min(h, py + halfH) - y0;
    std::vector<Color> block = mask.GetPixels(x0, y0, bw, bh);
    bool changed = false;
    for (int r = 0; r < bh; ++r) {
        for (int c = 0; c < bw; ++c) {
            const float dx = static_cast<float>(x0 + c - px);
            const float dy = static_cast<float>(y0 + r - py);
            // The radius is halfW in both directions, whatever halfH is.
            if (std::sqrt(dx * dx + dy * dy) > static_cast<float>(halfW)) continue;
            const size_t i = static_cast<size_t>(r) * bw + c;
            const float g = block[i].g;
            // A green byte of 230 (0.902) is cleaned, 229 (0.898) is left.
            if (g <= 0.9f) continue;
            const float amount = (g * brushBlock[i].g) * opacity;
            // The counter loses the full amount even where green stops at 0.01.
            dirtAmount -= amount;
            block[i].g = std::max(g - amount, 0.01f);
            changed = true;
        }
    }
    if (changed) mask.SetPixels(x0, y0, bw, bh, block);
    return changed;
}

}  // namespace jw::test
