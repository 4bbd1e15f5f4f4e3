// Reading PNG pictures (textures, masks, sprites) into plain RGBA8 data in the engine's texture space.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

// RGBA8 pixels, four bytes each, rows bottom to top: row 0 is v = 0, as textures and dirt masks expect.
// NOTE: PNG stores the top row first; ReadPng turns the rows over.
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Larger sides are refused before anything is decoded.
inline constexpr int kMaxImageSide = 8192;

// Any PNG (grey, palette, 16-bit, with or without alpha) comes out as RGBA8. Errors name the file and
// the reason: missing or unreadable, not a PNG, truncated, too large, or undecodable.
Result<ImageData> ReadPng(const std::filesystem::path& path);

}  // namespace jw
