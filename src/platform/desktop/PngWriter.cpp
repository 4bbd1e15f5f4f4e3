// The desktop backend's own copy of stb_image_write, kept private to this file (STATIC) so it can
// never clash with another library's.
#include "platform/desktop/PngWriter.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace jw {

namespace {

// Receives the encoded bytes from stb_image_write, possibly in several pieces, and adds them in
// order to the vector passed as context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Takes RGBA rows bottom first, as OpenGL reads them back, and encodes the whole picture in memory
// before opening the file, so a failed encoding leaves an existing file untouched.
Status WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // Widened before multiplying, so the sizes are not computed in int.
    const size_t row = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<size_t>(height))
        return Error{
            fmt::format("{}: {}x{} pixels came with {} bytes", file.string(), width, height, rgba.size())};
    std::vector<uint8_t> topDown(rgba.size());
    // PNG stores the top row first: with height 3, row 0 goes to row 2 and row 2 to row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(height - 1 - y) * row], &rgba[static_cast<size_t>(y) * row],
                    row);
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, topDown.data(), static_cast<int>(row)))
        return Error{fmt::format("{}: the picture could not be encoded", file.string())};
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a write that fails only then is caught by the
    // test below.
    out.close();
    if (!out) return Error{fmt::format("{}: cannot be written: {}", file.string(), std::strerror(errno))};
    return {};
}

}  // namespace jw
