// Whole-file reads shared by the asset readers; see FileBytes.hpp.
#include "platform/assets/detail/FileBytes.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace jw::detail {

Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return Error{fmt::format("{}: file not found", path.string())};
    if (std::filesystem::is_directory(status)) {
        return Error{fmt::format("{}: is a folder, not a file", path.string())};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{fmt::format("{}: cannot be read: {}", path.string(), error.message())};
    if (size > kMaxAssetFileBytes) {
        return Error{fmt::format("{}: too large ({} bytes; assets are at most {})", path.string(), size,
                                 kMaxAssetFileBytes)};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{fmt::format("{}: cannot be opened: {}", path.string(), std::strerror(errno))};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) {
        return Error{fmt::format("{}: cannot be read to the end", path.string())};
    }
    return bytes;
}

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
