// A texture: width, height and RGBA8 pixels kept on the CPU. Pixel blocks are read and written as
// float colours with the origin at the bottom-left and rows going up (texture space), which the dirt
// masks rely on. Apply() records what changed since the last upload, so the renderer uploads only
// those rectangles, never the whole texture for a small change.
//
// Storage is interleaved RGBA8 (art), or compact (dirt masks): each channel is one byte for the whole
// texture while all its texels agree, and a plane of one byte per texel once they differ. A mask whose
// red, blue and alpha never change costs one byte per texel for its green plane instead of four. Every
// read and write gives the same bytes in either storage; only Bytes() and MutableBytes() need the
// interleaved form, and turn a compact texture back into it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Codec.hpp"

namespace jw {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // texels, bottom-left origin
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect&) const = default;
};

class Texture {
  public:
    Texture(int width, int height, std::string name = {});

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Only readable textures may be read and written from game code (masks are; baked art need not be).
    bool Readable() const { return readable_; }
    void Readable(bool readable) { readable_ = readable; }
    // Mipmaps are built for art; live masks skip them so a stamp never rebuilds a chain.
    bool Mipmaps() const { return mipmaps_; }
    void Mipmaps(bool on) { mipmaps_ = on; }

    // RGBA8, rows bottom to top. A compact texture is turned back into interleaved storage first.
    const std::vector<uint8_t>& Bytes() const;
    std::vector<uint8_t>& MutableBytes();
    // The RGBA8 bytes as a copy, whichever the storage (leaves a compact texture compact).
    std::vector<uint8_t> RgbaBytes() const;
    // One texel's four bytes, whichever the storage; outside the texture reads zeros, writes nothing.
    std::array<uint8_t, 4> TexelBytes(int x, int y) const;
    void SetTexelBytes(int x, int y, std::array<uint8_t, 4> texel);

    // Compact storage (see the header comment). MakeCompact() keeps every byte; channels whose texels
    // all agree become one value.
    bool Compact() const { return compact_; }
    void MakeCompact();
    // A compact channel's plane (one byte per texel, rows bottom to top), or null while the channel
    // holds one value everywhere (ChannelValue).
    const uint8_t* Plane(int channel) const;
    uint8_t ChannelValue(int channel) const { return planes_[static_cast<size_t>(channel)].value; }
    // The plane for writing, made from the channel's value if it had none. Mark what you write.
    uint8_t* MutablePlane(int channel);
    // Every texel one colour (compact storage keeps no plane for it) and the whole texture marked.
    void Fill(Color c);
    // CPU bytes the pixels take.
    size_t StorageBytes() const;
    // Goes up on every write and on every hand-out of writable bytes: a value computed from the
    // pixels stays valid while this stays the same.
    uint64_t Revision() const { return revision_; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // A block of w x h colours, row by row from the bottom; the block must lie inside the texture.
    std::vector<Color> GetPixels(int x, int y, int w, int h) const;
    void SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors);
    // Whole-texture forms.
    std::vector<Color> GetPixels() const { return GetPixels(0, 0, width_, height_); }
    void SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width_, height_, colors); }

    // Marks a rectangle as written (for code that writes MutableBytes directly).
    void MarkDirty(PixelRect rect);
    // Hands what changed since the last Apply to the renderer's queue of rectangles to upload.
    void Apply();
    // The renderer's side: the rectangles applied since it last took them (merged where they touch),
    // and whether the whole texture must go up (first upload, or too many rectangles).
    std::vector<PixelRect> TakeUploads();
    bool NeedsFullUpload() const { return fullUpload_; }
    uint64_t ApplyCount() const { return applyCount_; }

    // A byte from a float channel: round to nearest, clamped to 0..255.
    static uint8_t ToByte(float v);
    static float FromByte(uint8_t b) { return static_cast<float>(b) / 255.0f; }

    // A separate texture with the same pixels and flags (a per-object dirt mask made from a shared
    // asset); it starts with a full upload of its own.
    std::shared_ptr<Texture> Clone(std::string name = {}) const;

  private:
    struct Channel {
        uint8_t value = 0;           // every texel's byte while `plane` is empty
        std::vector<uint8_t> plane;  // one byte per texel, once they differ
    };
    size_t TexelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
    uint8_t ChannelAt(size_t channel, size_t texel) const {
        const Channel& c = planes_[channel];
        return c.plane.empty() ? c.value : c.plane[texel];
    }
    void SetChannel(size_t channel, size_t texel, uint8_t v) {
        Channel& c = planes_[channel];
        if (c.plane.empty()) {
            if (v == c.value) return;
            c.plane.assign(TexelCount(), c.value);
        }
        c.plane[texel] = v;
    }
    void Interleave() const;
    void MergeCheapestPair();
    size_t Offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    }
    // The per-texel fast path: readable and inside. Stamps call GetPixel/SetPixel per texel, so these
    // stay inline and the logging lives out of line in CheckAccess.
    bool CanTouch(int x, int y) const {
        return readable_ && static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(height_);
    }
    void GrowDirty(int x, int y);
    // Readable and inside the texture; logs what was refused otherwise.
    bool CheckAccess(int x, int y, int w, int h, const char* what) const;
    void QueueUpload(PixelRect rect);

    std::string name_;
    int width_;
    int height_;
    bool readable_ = true;
    bool mipmaps_ = true;
    // Either storage; mutable because reading Bytes() of a compact texture interleaves it.
    mutable bool compact_ = false;
    mutable std::vector<uint8_t> pixels_;
    mutable std::array<Channel, 4> planes_;
    uint64_t revision_ = 0;
    PixelRect dirty_;                 // written since the last Apply
    std::vector<PixelRect> uploads_;  // applied, not yet uploaded
    bool fullUpload_ = true;
    uint64_t applyCount_ = 0;
};

inline uint8_t Texture::ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    // std::nearbyint in the default rounding mode, without the library call it costs on a plain
    // x86-64 build: adding 2^23 leaves no fraction bits, so the FPU rounds half to even for us.
    constexpr float kShift = 8388608.0f;
    return static_cast<uint8_t>((v * 255.0f + kShift) - kShift);
}

inline void Texture::GrowDirty(int x, int y) {
    if (dirty_.Empty()) {
        dirty_ = {x, y, 1, 1};
        return;
    }
    if (x < dirty_.x) {
        dirty_.width += dirty_.x - x;
        dirty_.x = x;
    } else if (x >= dirty_.x + dirty_.width) {
        dirty_.width = x - dirty_.x + 1;
    }
    if (y < dirty_.y) {
        dirty_.height += dirty_.y - y;
        dirty_.y = y;
    } else if (y >= dirty_.y + dirty_.height) {
        dirty_.height = y - dirty_.y + 1;
    }
}

inline Color Texture::GetPixel(int x, int y) const {
    if (!CanTouch(x, y)) {
        CheckAccess(x, y, 1, 1, "GetPixel");
        return Color::Clear();
    }
    if (compact_) {
        const size_t i = Offset(x, y) / 4;
        return {FromByte(ChannelAt(0, i)), FromByte(ChannelAt(1, i)), FromByte(ChannelAt(2, i)),
                FromByte(ChannelAt(3, i))};
    }
    const uint8_t* p = &pixels_[Offset(x, y)];
    return {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3])};
}

inline void Texture::SetPixel(int x, int y, Color c) {
    if (!CanTouch(x, y)) {
        CheckAccess(x, y, 1, 1, "SetPixel");
        return;
    }
    ++revision_;
    if (compact_) {
        const size_t i = Offset(x, y) / 4;
        SetChannel(0, i, ToByte(c.r));
        SetChannel(1, i, ToByte(c.g));
        SetChannel(2, i, ToByte(c.b));
        SetChannel(3, i, ToByte(c.a));
    } else {
        uint8_t* p = &pixels_[Offset(x, y)];
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
    }
    GrowDirty(x, y);
}

using TexturePtr = std::shared_ptr<Texture>;

template <>
struct Codec<TexturePtr> {
    static constexpr const char* kName = "texture asset";
    static Status Read(const Value& v, TexturePtr& out, const ReadContext&);
    static Value Write(const TexturePtr& t) { return t ? Value(t->Name()) : Value(); }
};

}  // namespace jw
