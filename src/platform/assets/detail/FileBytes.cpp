// Whole-file reads shared by the asset readers; see FileBytes.hpp.
#include "platform/assets/detail/FileBytes.hpp"

#include "platform/base/FileRead.hpp"

namespace jw::detail {

// The `jw::` prefix picks the two-argument reader rather than this function, and adds the asset
// size limit.
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    return jw::ReadFileBytes(path, kMaxAssetFileBytes);
}

// Needs four readable bytes. Each is widened before shifting, so a high top byte never reaches a
// sign bit.
uint32_t LittleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t LittleEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace jw::detail
