// Whole-file reads for the asset readers, with the "missing or unreadable" errors they all share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw::detail {

// No asset comes near this; anything larger is refused before it is read into memory.
inline constexpr std::uintmax_t kMaxAssetFileBytes = std::uintmax_t(1) << 30;

// The file's bytes, or an error naming the file: not found, a directory, too large or unreadable.
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

uint32_t LittleEndian32(const uint8_t* p);
uint16_t LittleEndian16(const uint8_t* p);
uint32_t BigEndian32(const uint8_t* p);

}  // namespace jw::detail
