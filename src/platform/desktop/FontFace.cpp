// The one compiled copy of stb_truetype (and its rect packer, which the atlases use).
#include "platform/desktop/FontFace.hpp"

#include <fmt/format.h>

#include "platform/base/FileRead.hpp"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace jw {

namespace {
// DejaVu Sans is under a megabyte; a font file past this is not one the game ships.
constexpr std::uintmax_t kMaxFontFileBytes = 32u << 20;
}  // namespace

FontFace::FontFace(Key) : info_(std::make_unique<stbtt_fontinfo>()) {}
FontFace::~FontFace() = default;

Result<std::unique_ptr<FontFace>> FontFace::Load(const std::filesystem::path& file) {
    JW_TRY(bytes, ReadFileBytes(file, kMaxFontFileBytes));
    auto face = std::make_unique<FontFace>(Key{});
    face->file_ = file;
    face->bytes_ = std::move(bytes);
    const Error notAFont{fmt::format("{}: not a TrueType font", file.string())};
    if (face->bytes_.size() < 12) return notAFont;
    const int offset = stbtt_GetFontOffsetForIndex(face->bytes_.data(), 0);
    if (offset < 0 || stbtt_InitFont(face->info_.get(), face->bytes_.data(), offset) == 0) return notAFont;
    stbtt_GetFontVMetrics(face->info_.get(), &face->ascent_, &face->descent_, &face->lineGap_);
    return face;
}

float FontFace::ScaleForPixelHeight(float pixels) const {
    return stbtt_ScaleForPixelHeight(info_.get(), pixels);
}

int FontFace::Kerning(char32_t left, char32_t right) const {
    return stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right));
}

}  // namespace jw
