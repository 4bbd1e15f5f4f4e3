// One font face rasterised at one pixel size into a single-channel texture: printable ASCII, Latin-1
// and the common punctuation (dashes, curly quotes, bullet, ellipsis) and the euro sign; each glyph's box,
// texture window and advance. The texture is sampled as white with the glyph's coverage as alpha, so the UI
// shader draws glyphs like any sprite.
#pragma once

#include <array>
#include <memory>

#include "platform/base/Result.hpp"
#include "platform/desktop/FontFace.hpp"
#include "platform/desktop/GlObject.hpp"

namespace jw {

namespace font {
// The characters every atlas holds, in runs of consecutive code points.
struct Range {
    char32_t first, last;
};
inline constexpr std::array<Range, 4> kRanges = {{{32, 126}, {160, 255}, {0x2010, 0x2027}, {0x20AC, 0x20AC}}};
constexpr size_t GlyphCount() {
    size_t n = 0;
    for (const Range& r : kRanges) n += r.last - r.first + 1;
    return n;
}
}  // namespace font

class FontAtlas {
  public:
    struct Glyph {
        // The box relative to the pen on the baseline, in pixels, y up.
        float left = 0, bottom = 0, right = 0, top = 0;
        // Texture window: u at left and right, v at bottom and top.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    static Result<std::unique_ptr<FontAtlas>> Bake(const FontFace& face, int pixelHeight);
    // The side of the square atlas Bake tries first for that size: what it costs to hold, unless the
    // glyphs turn out not to fit (then it doubles).
    static int FirstSide(int pixelHeight);
    struct Key {};
    FontAtlas(Key, const FontFace& face, int pixelHeight);

    // Characters outside the baked ranges draw as '?'.
    const Glyph& Find(char32_t c) const;
    int PixelHeight() const { return pixelHeight_; }
    // In pixels; descent is negative.
    float Ascent() const { return ascent_; }
    float Descent() const { return descent_; }
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }
    float Kerning(char32_t left, char32_t right) const { return face_.Kerning(left, right) * scale_; }
    GLuint Texture() const { return texture_.Id(); }

  private:
    using Range = font::Range;
    static constexpr auto kRanges = font::kRanges;
    static constexpr size_t kGlyphCount = font::GlyphCount();
    static int Slot(char32_t c);

    const FontFace& face_;
    int pixelHeight_;
    float scale_;
    float ascent_, descent_, lineGap_;
    std::array<Glyph, kGlyphCount> glyphs_{};
    gl::Texture texture_;
};

}  // namespace jw
