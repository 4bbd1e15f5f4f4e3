#include "platform/desktop/FontAtlas.hpp"

#include <fmt/format.h>

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace jw {

namespace {

constexpr int kLargestAtlas = 4096;

struct Packed {
    int side = 0;
    std::vector<uint8_t> pixels;  // one coverage byte per texel, top row first
};

// Small sizes get twice the horizontal samples: sharper stems for the HUD's small print.
unsigned OversampleFor(int pixelHeight) {
    return pixelHeight < 40 ? 2 : 1;
}

// Rasterises the ranges into the smallest square they fit in, doubling from a guess.
Result<Packed> Pack(const FontFace& face, int pixelHeight, stbtt_pack_range* ranges, int rangeCount) {
    const unsigned oversample = OversampleFor(pixelHeight);
    Packed out{FontAtlas::FirstSide(pixelHeight), {}};
    for (; out.side <= kLargestAtlas; out.side *= 2) {
        out.pixels.assign(static_cast<size_t>(out.side) * static_cast<size_t>(out.side), 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, out.pixels.data(), out.side, out.side, 0, 1, nullptr))
            return Error{"the font packer could not start"};
        stbtt_PackSetOversampling(&context, oversample, 1);
        const int done = stbtt_PackFontRanges(&context, face.Bytes().data(), 0, ranges, rangeCount);
        stbtt_PackEnd(&context);
        if (done) return out;
    }
    return Error{fmt::format("{}: glyphs at {} px do not fit a {} px atlas", face.File().string(),
                             pixelHeight, kLargestAtlas)};
}

// A single-channel texture read as white with the coverage as alpha.
gl::Texture UploadCoverage(const Packed& packed) {
    gl::Texture texture = gl::MakeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.Id());
#ifdef __EMSCRIPTEN__
    // WebGL2 has no swizzle: the white texels are sent as they are read.
    std::vector<uint8_t> rgba(packed.pixels.size() * 4, 255);
    for (size_t i = 0; i < packed.pixels.size(); ++i) rgba[i * 4 + 3] = packed.pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, packed.side, packed.side, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
#else
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, packed.side, packed.side, 0, GL_RED, GL_UNSIGNED_BYTE,
                 packed.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

int FontAtlas::FirstSide(int pixelHeight) {
    int side = 256;
    while (side * side <
           pixelHeight * pixelHeight * static_cast<int>(kGlyphCount * OversampleFor(pixelHeight)) / 2)
        side *= 2;
    return side;
}

FontAtlas::FontAtlas(Key, const FontFace& face, int pixelHeight)
    : face_(face),
      pixelHeight_(pixelHeight),
      scale_(face.ScaleForPixelHeight(static_cast<float>(pixelHeight))),
      ascent_(static_cast<float>(face.Ascent()) * scale_),
      descent_(static_cast<float>(face.Descent()) * scale_),
      lineGap_(static_cast<float>(face.LineGap()) * scale_) {}

int FontAtlas::Slot(char32_t c) {
    int base = 0;
    for (const Range& r : kRanges) {
        if (c >= r.first && c <= r.last) return base + static_cast<int>(c - r.first);
        base += static_cast<int>(r.last - r.first + 1);
    }
    return -1;
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t c) const {
    const int slot = Slot(c);
    return glyphs_[static_cast<size_t>(slot >= 0 ? slot : Slot(U'?'))];
}

Result<std::unique_ptr<FontAtlas>> FontAtlas::Bake(const FontFace& face, int pixelHeight) {
    auto atlas = std::make_unique<FontAtlas>(Key{}, face, pixelHeight);
    std::vector<stbtt_packedchar> chars(kGlyphCount);
    std::array<stbtt_pack_range, kRanges.size()> ranges{};
    size_t first = 0;
    for (size_t i = 0; i < kRanges.size(); ++i) {
        const int count = static_cast<int>(kRanges[i].last - kRanges[i].first + 1);
        ranges[i] = {static_cast<float>(pixelHeight), static_cast<int>(kRanges[i].first), nullptr, count,
                     chars.data() + first};
        first += static_cast<size_t>(count);
    }
    auto packed = Pack(face, pixelHeight, ranges.data(), static_cast<int>(ranges.size()));
    if (!packed) return Error{packed.error()};
    const float inv = 1.0f / static_cast<float>(packed->side);
    for (size_t i = 0; i < kGlyphCount; ++i) {
        const stbtt_packedchar& p = chars[i];
        // stb measures down from the baseline; the UI measures up. Atlas row 0 is the glyphs' top row
        // and goes up as GL's row 0, so a glyph's top edge has the smaller v.
        atlas->glyphs_[i] = {p.xoff,     -p.yoff2,   p.xoff2,    -p.yoff,   p.x0 * inv,
                             p.y1 * inv, p.x1 * inv, p.y0 * inv, p.xadvance};
    }
    atlas->texture_ = UploadCoverage(packed.value());
    return atlas;
}

}  // namespace jw
