// A TrueType font file read into memory and opened with stb_truetype: its vertical metrics, kerning
// and the handle atlases rasterise from. One per font file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/Result.hpp"

struct stbtt_fontinfo;

namespace jw {

class FontFace {
  public:
    static Result<std::unique_ptr<FontFace>> Load(const std::filesystem::path& file);
    struct Key {};
    explicit FontFace(Key);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Font units to pixels for a line of `pixels` from the highest ascender to the lowest descender.
    float ScaleForPixelHeight(float pixels) const;
    // In font units; descent is negative.
    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int LineGap() const { return lineGap_; }
    // Extra advance between two characters, in font units (usually negative or 0).
    int Kerning(char32_t left, char32_t right) const;

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    std::filesystem::path file_;
    std::vector<uint8_t> bytes_;
    std::unique_ptr<stbtt_fontinfo> info_;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
};

}  // namespace jw
