// PNG reading through stb_image; see ImageFile.hpp.
#include "platform/assets/ImageFile.hpp"

#include <fmt/format.h>
#include <stb_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/assets/detail/FileBytes.hpp"

namespace jw {
namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// Walks the chunk list up to IEND before decoding: a cut-off file is then reported as truncated (stb
// would only say its compressed data is bad), and a huge picture is refused from its header alone.
Status CheckChunks(const std::vector<uint8_t>& bytes, const std::string& name) {
    size_t at = sizeof(kSignature);
    for (;;) {
        if (at + 8 > bytes.size()) {
            return Error{fmt::format("{}: truncated: the file ends at byte {} before its IEND chunk", name,
                                     bytes.size())};
        }
        const uint32_t length = detail::BigEndian32(&bytes[at]);
        const std::string type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (at + 12 + uint64_t(length) > bytes.size()) {
            return Error{fmt::format("{}: truncated: chunk {} at byte {} needs {} bytes, {} are left", name,
                                     type, at, uint64_t(length) + 12, bytes.size() - at)};
        }
        if (at == sizeof(kSignature) && (type != "IHDR" || length != 13)) {
            return Error{fmt::format("{}: corrupt PNG: it does not start with an image header", name)};
        }
        // A PNG has one header; a second one (of any length) is refused before its fields are read.
        if (type == "IHDR" && at != sizeof(kSignature)) {
            return Error{fmt::format("{}: corrupt PNG: a second image header at byte {}", name, at)};
        }
        if (type == "IHDR") {
            const uint32_t width = detail::BigEndian32(&bytes[at + 8]);
            const uint32_t height = detail::BigEndian32(&bytes[at + 12]);
            if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) {
                return Error{fmt::format("{}: unsupported size {} x {} (sides must be 1 to {} pixels)", name,
                                         width, height, kMaxImageSide)};
            }
        }
        if (type == "IEND") return Status::Ok();
        at += 12 + size_t(length);
    }
}

// An empty IDAT chunk is valid, but stb copies it into a buffer it has not allocated yet (a null
// pointer); dropping such chunks changes nothing in the picture. Runs after CheckChunks.
void DropEmptyImageData(std::vector<uint8_t>& bytes) {
    size_t at = sizeof(kSignature);
    while (at + 12 <= bytes.size()) {
        const uint32_t length = detail::BigEndian32(&bytes[at]);
        const bool emptyData = length == 0 && std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
        if (emptyData) {
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                        bytes.begin() + static_cast<std::ptrdiff_t>(at + 12));
            continue;
        }
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return;
        at += 12 + size_t(length);
    }
}

}  // namespace

Result<ImageData> ReadPng(const std::filesystem::path& path) {
    const std::string name = path.string();
    JW_TRY(bytes, detail::ReadFileBytes(path));
    if (bytes.size() < sizeof(kSignature) || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0) {
        return Error{fmt::format("{}: not a PNG file (it does not start with the PNG signature)", name)};
    }
    JW_TRY_STATUS(CheckChunks(bytes, name));
    DropEmptyImageData(bytes);

    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) return Error{fmt::format("{}: cannot be decoded: {}", name, stbi_failure_reason())};

    // stb's own flag for this is global state; turning the rows here keeps decoding free of it.
    ImageData image{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    const size_t rowBytes = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&image.rgba[size_t(y) * rowBytes], pixels.get() + size_t(height - 1 - y) * rowBytes,
                    rowBytes);
    }
    return image;
}

}  // namespace jw
