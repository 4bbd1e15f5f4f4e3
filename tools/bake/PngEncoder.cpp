// The PNG encoder (see Writers.hpp). The pictures are most of what a phone downloads, so each one is
// written as small as lossless PNG makes it: the fewest channels that hold its pixels exactly, zlib's
// strongest deflate, and whichever of a few row-filter plans compresses best. Noise-heavy albedos come
// out about 40 % smaller than with stb's writer, whose deflate is quick but weak.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Writers.hpp"

namespace jw::bake {
namespace {

// PNG colour types by the channels they store.
enum class Layout { Grey = 0, Rgb = 2, GreyAlpha = 4, Rgba = 6 };

uint8_t Quantise(float c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// RGBA bytes, top row first as PNG stores them (the image's row 0 is the bottom).
std::vector<uint8_t> TopDownRgba(const Image& image) {
    std::vector<uint8_t> rgba(size_t(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        const int fileRow = image.height - 1 - y;
        for (int x = 0; x < image.width; ++x) {
            const glm::vec4& c = image.At(x, y);
            uint8_t* p = &rgba[(size_t(fileRow) * image.width + x) * 4];
            p[0] = Quantise(c.r);
            p[1] = Quantise(c.g);
            p[2] = Quantise(c.b);
            p[3] = Quantise(c.a);
        }
    }
    return rgba;
}

// The smallest layout that keeps every pixel exact: alpha only when some pixel is not opaque, colour
// only when some pixel is not grey. Readers expand them all back to RGBA.
Layout SmallestLayout(const std::vector<uint8_t>& rgba) {
    bool grey = true, opaque = true;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        grey = grey && rgba[i] == rgba[i + 1] && rgba[i] == rgba[i + 2];
        opaque = opaque && rgba[i + 3] == 255;
    }
    if (grey) return opaque ? Layout::Grey : Layout::GreyAlpha;
    return opaque ? Layout::Rgb : Layout::Rgba;
}

// Which RGBA bytes each layout keeps, in its file order.
std::vector<size_t> KeptBytes(Layout layout) {
    switch (layout) {
        case Layout::Grey:
            return {0};
        case Layout::GreyAlpha:
            return {0, 3};
        case Layout::Rgb:
            return {0, 1, 2};
        case Layout::Rgba:
            return {0, 1, 2, 3};
    }
    return {0, 1, 2, 3};
}

std::vector<uint8_t> Packed(const std::vector<uint8_t>& rgba, Layout layout) {
    const std::vector<size_t> kept = KeptBytes(layout);
    std::vector<uint8_t> packed;
    packed.reserve(rgba.size() / 4 * kept.size());
    for (size_t i = 0; i < rgba.size(); i += 4)
        for (const size_t c : kept) packed.push_back(rgba[i + c]);
    return packed;
}

// The five PNG row filters; `left`, `up` and `corner` are the bytes a pixel before.
uint8_t Predict(int filter, int left, int up, int corner) {
    switch (filter) {
        case 1:
            return static_cast<uint8_t>(left);
        case 2:
            return static_cast<uint8_t>(up);
        case 3:
            return static_cast<uint8_t>((left + up) / 2);
        case 4: {
            const int p = left + up - corner;
            const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - corner);
            if (pa <= pb && pa <= pc) return static_cast<uint8_t>(left);
            return static_cast<uint8_t>(pb <= pc ? up : corner);
        }
        default:
            return 0;
    }
}

void FilterRow(int filter, const uint8_t* row, const uint8_t* above, size_t bytes, int step, uint8_t* out) {
    for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= size_t(step) ? row[i - size_t(step)] : 0;
        const int up = above ? above[i] : 0;
        const int corner = above && i >= size_t(step) ? above[i - size_t(step)] : 0;
        out[i] = static_cast<uint8_t>(row[i] - Predict(filter, left, up, corner));
    }
}

// A filter plan is one filter for every row (0 to 4), or kAdaptive: per row, the filter whose output
// has the smallest sum of magnitudes (the usual guess at what deflates best).
constexpr int kAdaptive = -1;

std::vector<uint8_t> Filtered(const std::vector<uint8_t>& pixels, int width, int height, int channels,
                              int plan) {
    const size_t stride = size_t(width) * size_t(channels);
    std::vector<uint8_t> out((stride + 1) * size_t(height));
    std::vector<uint8_t> trial(stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &pixels[size_t(y) * stride];
        const uint8_t* above = y > 0 ? row - stride : nullptr;
        uint8_t* dest = &out[size_t(y) * (stride + 1)];
        if (plan != kAdaptive) {
            dest[0] = static_cast<uint8_t>(plan);
            FilterRow(plan, row, above, stride, channels, dest + 1);
            continue;
        }
        long best = -1;
        for (int filter = 0; filter < 5; ++filter) {
            FilterRow(filter, row, above, stride, channels, trial.data());
            long cost = 0;
            for (const uint8_t b : trial) cost += std::abs(static_cast<int>(static_cast<int8_t>(b)));
            if (best >= 0 && cost >= best) continue;
            best = cost;
            dest[0] = static_cast<uint8_t>(filter);
            std::copy(trial.begin(), trial.end(), dest + 1);
        }
    }
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start a deflate stream");
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("zlib could not finish a deflate stream");
    return out;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, static_cast<uint32_t>(crc32(0, &out[start], static_cast<uInt>(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Image& image) {
    const std::vector<uint8_t> rgba = TopDownRgba(image);
    const Layout layout = SmallestLayout(rgba);
    const std::vector<uint8_t> pixels = Packed(rgba, layout);
    const int channels = static_cast<int>(KeptBytes(layout).size());
    // Masks and flat sprites deflate best unfiltered, smooth pictures with one filter throughout, noisy
    // ones row by row. The plans are ranked with zlib's quicker default level, which ranks them the
    // same way almost always, and only the winner gets the slow strongest one: the bake stays in seconds.
    std::vector<uint8_t> bestFiltered;
    size_t bestSize = 0;
    for (const int plan : {kAdaptive, 0, 1, 2}) {
        std::vector<uint8_t> filtered = Filtered(pixels, image.width, image.height, channels, plan);
        const size_t size = Deflate(filtered, Z_DEFAULT_COMPRESSION).size();
        if (bestFiltered.empty() || size < bestSize) bestFiltered = std::move(filtered), bestSize = size;
    }
    const std::vector<uint8_t> best = Deflate(bestFiltered, Z_BEST_COMPRESSION);

    std::vector<uint8_t> out = {137, 80, 78, 71, 13, 10, 26, 10};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(image.width));
    PutBig32(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, static_cast<uint8_t>(layout), 0, 0, 0});  // 8 bits, deflate, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", best);
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace jw::bake
