#include "core/DirtStamp.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/render/Texture.hpp"

namespace jw {

namespace {

// The search for dirt reads sixteen green bytes at a time in a plain 128-bit vector (the compiler's
// portable vector extension).
using U8x16 = uint8_t __attribute__((vector_size(16)));
constexpr int kLanes = 16;
constexpr int kGreen = 1;
constexpr size_t kRgbaBytes = 4;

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

// Whether any of `count` green bytes is dirty enough to be cleaned; reads only.
bool AnyDirty(const uint8_t* greens, int count) {
    U8x16 threshold;
    for (int k = 0; k < kLanes; ++k) threshold[k] = static_cast<uint8_t>(kDirtyByte);
    // A clean run costs little more than reading it, a dirty one stops at once.
    int c = 0;
    for (; c + kLanes <= count; c += kLanes) {
        U8x16 v;
        std::memcpy(&v, greens + c, sizeof v);
        const auto found = v >= threshold;
        uint64_t halves[2];
        std::memcpy(halves, &found, sizeof halves);
        if ((halves[0] | halves[1]) != 0) return true;
    }
    for (; c < count; ++c)
        if (greens[c] >= kDirtyByte) return true;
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

size_t TexelOffset(int x, int y, int width) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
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
    // A mask whose green is one value everywhere and not dirty (a cleared one) cannot change.
    if (mask.Compact() && mask.Plane(kGreen) == nullptr && mask.ChannelValue(kGreen) < kDirtyByte)
        return false;
    const int px = TexelIndex(textureCoord.x, width);
    const int py = TexelIndex(textureCoord.y, height);
    const int halfW = HalfSize(brush.Width(), brushSize.x);
    const int halfH = HalfSize(brush.Height(), brushSize.y);
    if (halfW <= 0 || halfH <= 0) return false;
    const int x0 = std::max(0, px - halfW);
    const int y0 = std::max(0, py - halfH);
    const int blockWidth = std::min(width, px + halfW) - x0;
    const int blockHeight = std::min(height, py + halfH) - y0;
    uint8_t* greens = mask.MutablePlane(kGreen);  // the stamp works on the green plane in place
    bool changed = false;
    for (int r = 0; r < blockHeight; ++r) {
        const int reach = DiscReach(y0 + r - py, halfW);
        if (reach < 0) continue;
        const int first = std::max(0, px - reach - x0);
        const int count = std::min(blockWidth, px + reach + 1 - x0) - first;
        if (count <= 0) continue;
        uint8_t* row = greens + TexelOffset(x0 + first, y0 + r, width);
        if (!AnyDirty(row, count)) continue;
        if (!changed) PrepareTable(brushOpacity);
        CleanRun(row, BrushRun(brush, 2 * halfW, r * blockWidth + first, count), count, dirtAmount);
        changed = true;
    }
    if (changed) mask.MarkDirty({x0, y0, blockWidth, blockHeight});
    return changed;
}

const uint8_t* DirtStamp::BrushRun(const Texture& brush, int rowLength, int first, int count) {
    // Block element i is brush texel (i % rowLength, i / rowLength); a run can wrap onto the next brush
    // row (a stamp clipped by the mask's edge). Its green bytes are gathered side by side.
    brushRun_.resize(static_cast<size_t>(count));
    const uint8_t* plane = brush.Compact() ? brush.Plane(kGreen) : nullptr;
    if (brush.Compact() && plane == nullptr) {
        std::fill(brushRun_.begin(), brushRun_.end(), brush.ChannelValue(kGreen));
        return brushRun_.data();
    }
    const uint8_t* rgba = plane == nullptr ? brush.Bytes().data() : nullptr;
    for (int done = 0, i = first; done < count;) {
        const int x = i % rowLength;
        const int length = std::min(count - done, rowLength - x);
        const size_t at = TexelOffset(x, i / rowLength, brush.Width());
        uint8_t* out = &brushRun_[static_cast<size_t>(done)];
        if (plane != nullptr)
            std::memcpy(out, plane + at, static_cast<size_t>(length));
        else
            for (int k = 0; k < length; ++k)
                out[k] = rgba[(at + static_cast<size_t>(k)) * kRgbaBytes + kGreen];
        done += length;
        i += length;
    }
    return brushRun_.data();
}

void DirtStamp::PrepareTable(float opacity) {
    uint32_t key = 0;
    std::memcpy(&key, &opacity, sizeof key);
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

void DirtStamp::CleanRun(uint8_t* greens, const uint8_t* brushGreens, int count, float& dirtAmount) const {
    // No branch on the texel: a patchwork of dirty and clean texels costs what a dirty run costs. The
    // counter loses each texel's amount in texel order; a texel that is not cleaned gives +0, which
    // leaves any float as it was. That chain of subtractions is the slow part, and the lookups of the
    // next texels overlap it.
    float left = dirtAmount;
    for (int c = 0; c < count; ++c) {
        uint8_t& green = greens[c];
        const int g = green;
        const int brush = brushGreens[c];
        const bool dirty = g >= kDirtyByte;
        const int entry = dirty ? (g - kDirtyByte) * 256 + brush : kTableSize;
        left -= taken_[static_cast<size_t>(entry)];
        green = dirty ? newGreen_[static_cast<size_t>(entry)] : static_cast<uint8_t>(g);
    }
    dirtAmount = left;
}

}  // namespace jw
