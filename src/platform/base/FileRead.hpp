// Whole-file reads for every reader of outside files (assets, materials, settings): plain files only,
// since a pipe would hang the read and a device could be endless, with the size limit checked before
// anything is read, and errors that start with the file's path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

// The file's bytes, or "<path>: file not found", "is a folder, not a file", "is not a regular file",
// "too large (N bytes; at most M)" or "cannot be read ...".
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);
Result<std::string> ReadFileText(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace jw
