/*
 * Reads a whole file into a byte vector or a string through one shared template. The path is
 * checked for kind and size first, and only then is the file opened and a buffer of that size
 * allocated. Failures come back as errors that begin with the path.
 */
#include "platform/base/FileRead.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace jw {

namespace {

// The file's size once it is known to be a plain file within the limit.
Result<std::uintmax_t> CheckedSize(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return Error{fmt::format("{}: file not found", path.string())};
    // The kind is settled before asking for the size, which has a dependable meaning only for
    // regular files.
    if (std::filesystem::is_directory(status))
        return Error{fmt::format("{}: is a folder, not a file", path.string())};
    if (!std::filesystem::is_regular_file(status))
        return Error{fmt::format("{}: is not a regular file", path.string())};
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return Error{fmt::format("{}: cannot be read: {}", path.string(), error.message())};
    // A file of exactly `maxBytes` is accepted.
    if (size > maxBytes)
        return Error{fmt::format("{}: too large ({} bytes; at most {})", path.string(), size, maxBytes)};
    return size;
}

// Reads `size` bytes into `out`, which holds them as chars.
template <typename Buffer>
Result<Buffer> ReadInto(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    auto size = CheckedSize(path, maxBytes);
    if (!size) return Error{size.error()};
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{fmt::format("{}: cannot be opened: {}", path.string(), std::strerror(errno))};
    // Parentheses select the constructor taking a count and a fill value, for both buffer types.
    Buffer out(static_cast<size_t>(size.value()), 0);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The file may have shrunk since its size was taken; a short read is an error rather than a
    // buffer with zeros at its end. An empty file passes, with 0 bytes wanted and 0 read.
    if (in.gcount() != static_cast<std::streamsize>(out.size()))
        return Error{fmt::format("{}: cannot be read to the end", path.string())};
    return out;
}

}  // namespace

Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return ReadInto<std::vector<uint8_t>>(path, maxBytes);
}

Result<std::string> ReadFileText(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    return ReadInto<std::string>(path, maxBytes);
}

}  // namespace jw
