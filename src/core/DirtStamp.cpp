#include "core/DirtStamp.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/Texture.hpp"

namespace jw {

namespace {

// The search for dirt reads four texels at a time in plain 128-bit vectors (the compiler's portable
// vector extension).
using U32x4 = uint32_t __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;
constexpr int kTexelBytes = 4;
constexpr uint32_t kGreenShift = 8;

// The smallest green byte whose float value (byte / 255, as Texture::FromByte reads it) lies above the
// cleaning threshold: comparing bytes with it is the block form's float test.
constexpr int FirstDirtyByte() {
    for (int b = 0; b < 256; ++b)
        if (static_cast<float>(b) / 255.0f > DirtStamp::kCleanAbove) return b;
    return 256;
}

constexpr int kDirtyByte = FirstDirtyByte();
// Entries of the cleaning table: one per dirty green byte and brush green byte.
constexpr int kTableSize = (256 - kDirtyByte) * 256;

I32x4 GreenOf(U32x4 words) {
    return reinterpret_cast<I32x4>((words >> kGreenShift) & 0xFFu);
}

// Whether any of `count` texels is dirty enough to be cleaned; reads only.
bool AnyDirty(const uint8_t* texels, int count) {
    const I32x4 threshold = {kDirtyByte, kDirtyByte, kDirtyByte, kDirtyByte};
    // Sixteen texels between tests: a clean run costs little more than reading it, a dirty one stops
    // at once.
    constexpr int kGroup = 4 * kLanes;
    int c = 0;
    for (; c + kGroup <= count; c += kGroup) {
        I32x4 found = {0, 0, 0, 0};
        for (int k = 0; k < kGroup; k += kLanes) {
            U32x4 words;
            std::memcpy(&words, texels + static_cast<size_t>(c + k) * kTexelBytes, sizeof words);
            found |= GreenOf(words) >= threshold;
        }
        if ((found[0] | found[1] | found[2] | found[3]) != 0) return true;
    }
    for (; c < count; ++c)
        if (texels[static_cast<size_t>(c) * kTexelBytes + 1] >= kDirtyByte) return true;
    return false;
}

// The largest |dx| in the disc on row dy (at most `half`), or -1 when the row misses the disc. The
// disc test is monotone in |dx|, so the estimate only needs nudging to agree with it exactly.
int DiscReach(int dy, int half) {
    if (!DirtStamp::InDisc(0, dy, half)) return -1;
    const double squared = static_cast<double>(half) * half - static_cast<double>(dy) * dy;
    int reach = std::clamp(static_cast<int>(std::sqrt(std::max(squared, 0.0))), 0, half);
    while (reach < half && DirtStamp::InDisc(reach + 1, dy, half)) ++reach;
    while (reach > 0 && !DirtStamp::InDisc(reach, dy, half)) --reach;
    return reach;
}

size_t ByteOffset(int x, int y, int width) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * kTexelBytes;
}

}  // namespace

int DirtStamp::TexelIndex(float coord, int size) {
    const float scaled = coord * static_cast<float>(size);
    if (!(scaled >= 1.0f)) return 0;  // truncates to 0 or below (and NaN)
    if (scaled >= static_cast<float>(size)) return size - 1;
    return static_cast<int>(scaled);
}

int DirtStamp::HalfSize(int brushTexels, float stampSize) {
    int truncated = 0;
    if (stampSize >= 2147483648.0f)
        truncated = std::numeric_limits<int>::max();
    else if (stampSize >= 2.0f)
        truncated = static_cast<int>(stampSize);
    return std::min(brushTexels / 2, truncated / 2);
}

bool DirtStamp::InDisc(int dx, int dy, int half) {
    const float x = static_cast<float>(dx);
    const float y = static_cast<float>(dy);
    return !(std::sqrt(x * x + y * y) > static_cast<float>(half));
}

bool DirtStamp::Apply(Texture& mask, const Texture& brush, Vec2 textureCoord, Vec2 brushSize,
                      float brushOpacity, float& dirtAmount) {
    const int width = mask.Width();
    const int height = mask.Height();
    if (width <= 0 || height <= 0) return false;
    const int px = TexelIndex(textureCoord.x, width);
    const int py = TexelIndex(textureCoord.y, height);
    const int halfW = HalfSize(brush.Width(), brushSize.x);
    const int halfH = HalfSize(brush.Height(), brushSize.y);
    if (halfW <= 0 || halfH <= 0) return false;
    const int x0 = std::max(0, px - halfW);
    const int y0 = std::max(0, py - halfH);
    const int blockWidth = std::min(width, px + halfW) - x0;
    const int blockHeight = std::min(height, py + halfH) - y0;
    uint8_t* bytes = mask.MutableBytes().data();
    bool changed = false;
    for (int r = 0; r < blockHeight; ++r) {
        const int reach = DiscReach(y0 + r - py, halfW);
        if (reach < 0) continue;
        const int first = std::max(0, px - reach - x0);
        const int count = std::min(blockWidth, px + reach + 1 - x0) - first;
        if (count <= 0) continue;
        uint8_t* texels = bytes + ByteOffset(x0 + first, y0 + r, width);
        if (!AnyDirty(texels, count)) continue;
        if (!changed) PrepareTable(brushOpacity);
        CleanRun(texels, BrushRun(brush, 2 * halfW, r * blockWidth + first, count), count, dirtAmount);
        changed = true;
    }
    if (changed) mask.MarkDirty({x0, y0, blockWidth, blockHeight});
    return changed;
}

const uint8_t* DirtStamp::BrushRun(const Texture& brush, int rowLength, int first, int count) {
    // Block element i is brush texel (i % rowLength, i / rowLength). A run inside one brush row is read
    // where it lies; one that wraps onto the next row (a stamp clipped by the mask's edge) is gathered.
    const uint8_t* bytes = brush.Bytes().data();
    if (first % rowLength + count <= rowLength)
        return bytes + ByteOffset(first % rowLength, first / rowLength, brush.Width());
    brushRun_.resize(static_cast<size_t>(count) * kTexelBytes);
    for (int done = 0, i = first; done < count;) {
        const int x = i % rowLength;
        const int length = std::min(count - done, rowLength - x);
        std::memcpy(&brushRun_[static_cast<size_t>(done) * kTexelBytes],
                    bytes + ByteOffset(x, i / rowLength, brush.Width()),
                    static_cast<size_t>(length) * kTexelBytes);
        done += length;
        i += length;
    }
    return brushRun_.data();
}

void DirtStamp::PrepareTable(float opacity) {
    const uint32_t key = std::bit_cast<uint32_t>(opacity);
    if (!taken_.empty() && key == tableKey_) return;
    tableKey_ = key;
    taken_.assign(kTableSize + 1, 0.0f);  // the extra entry: what a texel that is not cleaned gives
    newGreen_.assign(kTableSize, 0);
    // The block form's float steps, in its order: FromByte, (g x brush) x opacity, max(g - amount,
    // 0.01), ToByte.
    for (int green = kDirtyByte; green < 256; ++green) {
        const float g = Texture::FromByte(static_cast<uint8_t>(green));
        for (int brush = 0; brush < 256; ++brush) {
            const float amount = (g * Texture::FromByte(static_cast<uint8_t>(brush))) * opacity;
            const size_t entry = static_cast<size_t>(green - kDirtyByte) * 256 + static_cast<size_t>(brush);
            taken_[entry] = amount;
            newGreen_[entry] = Texture::ToByte(std::max(g - amount, kFloor));
        }
    }
}

void DirtStamp::CleanRun(uint8_t* texels, const uint8_t* brushTexels, int count, float& dirtAmount) const {
    // No branch on the texel: a patchwork of dirty and clean texels costs what a dirty run costs. The
    // counter loses each texel's amount in texel order; a texel that is not cleaned gives +0, which
    // leaves any float as it was. That chain of subtractions is the slow part, and the lookups of the
    // next texels overlap it.
    float left = dirtAmount;
    for (int c = 0; c < count; ++c) {
        uint8_t& green = texels[static_cast<size_t>(c) * kTexelBytes + 1];
        const int g = green;
        const int brush = brushTexels[static_cast<size_t>(c) * kTexelBytes + 1];
        const bool dirty = g >= kDirtyByte;
        const int entry = dirty ? (g - kDirtyByte) * 256 + brush : kTableSize;
        left -= taken_[static_cast<size_t>(entry)];
        green = dirty ? newGreen_[static_cast<size_t>(entry)] : static_cast<uint8_t>(g);
    }
    dirtAmount = left;
}

}  // namespace jw
