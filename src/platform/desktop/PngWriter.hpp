// Writes frames as PNG files (screenshots) through stb_image_write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

// `rgba` holds width x height RGBA8 pixels with rows bottom to top, as GL reads them; PNG stores the
// top row first, so the rows are turned over on the way out. The error names the file and the reason.
Status WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace jw
