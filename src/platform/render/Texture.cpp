/*
 * Holds a texture's texels in memory and works out which parts of them have to be uploaded. The
 * texels are either interleaved RGBA in pixels_ or, after MakeCompact, split by channel in
 * planes_; compact_ says which, and the methods that touch texels branch on it or convert first.
 * Changes collect in one dirty_ rectangle, Apply moves that into the uploads_ queue, and
 * TakeUploads hands the queue over and empties it. A change that is not followed by Apply is
 * therefore not queued.
 */
#include "platform/render/Texture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "platform/assets/AssetCodec.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/log/Log.hpp"

namespace jw {

namespace {

// Past this many separate rectangles, pairs are merged (the pair that wastes least first): each upload
// is a driver call, but one bounding box round scattered stamps would send most of the texture.
constexpr size_t kMaxQueuedRects = 16;

// One past the last column: x 4 and width 3 give 7. Top does the same for rows.
int Right(const PixelRect& r) {
    return r.x + r.width;
}
int Top(const PixelRect& r) {
    return r.y + r.height;
}

// An empty rectangle adds nothing. Without these tests a cleared dirty_ at (0, 0) would stretch
// the first change back to the origin.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(Right(a), Right(b)) - x, std::max(Top(a), Top(b)) - y};
}

// Overlapping or sharing an edge or a corner: merging such a pair wastes little.
bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= Right(b) && b.x <= Right(a) && a.y <= Top(b) && b.y <= Top(a);
}

// Widened before multiplying, so large sizes do not overflow an int.
int64_t Area(const PixelRect& r) {
    return static_cast<int64_t>(r.width) * r.height;
}

}  // namespace

Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)) {
    if (width < 0 || height < 0)
        Log::Error(fmt::format("Texture '{}': size {}x{} is negative; made it {}x{}", name_, width, height,
                               width_, height_));
    // Four bytes a texel, all zero: a new texture is transparent black.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

bool Texture::CheckAccess(int x, int y, int w, int h, const char* what) const {
    if (!readable_) {
        Log::Error(
            fmt::format("Texture '{}': {} on a texture that is not readable; mark it Readable(true) "
                        "before loading its pixels",
                        name_, what));
        return false;
    }
    // Written as x > width_ - w because x + w could overflow. The sign tests come first, so the
    // subtraction cannot. With a width of 8 and a block 3 wide, x may be at most 5.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x > width_ - w || y > height_ - h) {
        Log::Error(
            fmt::format("Texture '{}': {} of the block at ({}, {}) size {}x{} lies outside the {}x{} "
                        "texture; nothing was done",
                        name_, what, x, y, w, h, width_, height_));
        return false;
    }
    return true;
}

std::vector<Color> Texture::GetPixels(int x, int y, int w, int h) const {
    if (!CheckAccess(x, y, w, h, "GetPixels")) return {};
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Offset counts bytes in the interleaved layout; divided by 4 it is the texel index that the
    // planes use.
    if (compact_) {
        for (int row = y; row < y + h; ++row)
            for (size_t i = Offset(x, row) / 4, end = i + static_cast<size_t>(w); i < end; ++i)
                out.push_back({FromByte(ChannelAt(0, i)), FromByte(ChannelAt(1, i)),
                               FromByte(ChannelAt(2, i)), FromByte(ChannelAt(3, i))});
        return out;
    }
    for (int row = y; row < y + h; ++row) {
        const uint8_t* p = &pixels_[Offset(x, row)];
        for (int i = 0; i < w; ++i, p += 4)
            out.push_back({FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3])});
    }
    return out;
}

void Texture::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    if (!CheckAccess(x, y, w, h, "SetPixels")) return;
    // Refused before revision_ moves, so a rejected call leaves no trace but the log entry.
    if (colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Log::Error(
            fmt::format("Texture '{}': SetPixels of a {}x{} block at ({}, {}) was given {} colours "
                        "instead of {}; nothing was done",
                        name_, w, h, x, y, colors.size(), static_cast<size_t>(w) * h));
        return;
    }
    ++revision_;
    // Runs on through the rows without a reset: for a block 3 wide, colour 3 is the first of the
    // second row.
    const Color* c = colors.data();
    if (compact_) {
        for (int row = y; row < y + h; ++row)
            for (size_t i = Offset(x, row) / 4, end = i + static_cast<size_t>(w); i < end; ++i, ++c) {
                SetChannel(0, i, ToByte(c->r));
                SetChannel(1, i, ToByte(c->g));
                SetChannel(2, i, ToByte(c->b));
                SetChannel(3, i, ToByte(c->a));
            }
        // The block is already known to lie inside, so it joins dirty_ directly; MarkDirty would
        // clip it again and raise revision_ a second time.
        dirty_ = Union(dirty_, PixelRect{x, y, w, h});
        return;
    }
    for (int row = y; row < y + h; ++row) {
        uint8_t* p = &pixels_[Offset(x, row)];
        for (int i = 0; i < w; ++i, p += 4, ++c) {
            p[0] = ToByte(c->r);
            p[1] = ToByte(c->g);
            p[2] = ToByte(c->b);
            p[3] = ToByte(c->a);
        }
    }
    dirty_ = Union(dirty_, PixelRect{x, y, w, h});
}

// A rectangle at x -3 with width 8 is cut to x 0 and width 5. revision_ moves on even when nothing
// is left after clipping.
void Texture::MarkDirty(PixelRect rect) {
    ++revision_;
    // Clipped rather than refused: a brush stamp near an edge legitimately hangs over it.
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    const int x1 = std::min(Right(rect), width_);
    const int y1 = std::min(Top(rect), height_);
    if (x1 <= x0 || y1 <= y0) return;
    dirty_ = Union(dirty_, PixelRect{x0, y0, x1 - x0, y1 - y0});
}

void Texture::Apply() {
    ++applyCount_;
    if (dirty_.Empty()) return;
    const PixelRect rect = dirty_;
    // Cleared before the full-upload test, since a pending full upload covers this rectangle too.
    dirty_ = {};
    if (fullUpload_) return;  // the whole texture goes up anyway
    QueueUpload(rect);
}

void Texture::QueueUpload(PixelRect rect) {
    // Fold the new rectangle into every queued one it touches; a merge can make the result touch
    // others, so go round until nothing changes.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = uploads_.begin(); it != uploads_.end(); ++it) {
            if (!Touch(*it, rect)) continue;
            rect = Union(rect, *it);
            // Erasing invalidates the iterator, so the search starts again from the front with the
            // grown rectangle.
            uploads_.erase(it);
            merged = true;
            break;
        }
    }
    uploads_.push_back(rect);
    while (uploads_.size() > kMaxQueuedRects) MergeCheapestPair();
    int64_t queued = 0;
    for (const PixelRect& r : uploads_) queued += Area(r);
    // Past half the texture, one full upload replaces the queue. For 100x100, 5000 queued texels
    // stay as rectangles and 5001 do not. Merged pairs may overlap other entries, and such texels
    // count twice.
    if (queued * 2 > static_cast<int64_t>(width_) * height_) {
        fullUpload_ = true;
        uploads_.clear();
    }
}

// Needs at least two queued rectangles. Waste is what the union covers beyond the two areas:
// single texels at x 0 and x 3 in one row give 4 - 1 - 1 = 2. It is negative when the two overlap
// enough.
void Texture::MergeCheapestPair() {
    size_t bestA = 0, bestB = 1;
    int64_t bestWaste = INT64_MAX;
    for (size_t a = 0; a < uploads_.size(); ++a)
        for (size_t b = a + 1; b < uploads_.size(); ++b) {
            const int64_t waste =
                Area(Union(uploads_[a], uploads_[b])) - Area(uploads_[a]) - Area(uploads_[b]);
            if (waste < bestWaste) {
                bestWaste = waste;
                bestA = a;
                bestB = b;
            }
        }
    uploads_[bestA] = Union(uploads_[bestA], uploads_[bestB]);
    // bestB is always the larger index, so erasing it does not shift the union just stored at
    // bestA.
    uploads_.erase(uploads_.begin() + static_cast<std::ptrdiff_t>(bestB));
}

std::vector<PixelRect> Texture::TakeUploads() {
    std::vector<PixelRect> out;
    // A full upload stands for everything queued. A texture without texels yields no rectangle,
    // but the flag is still cleared.
    if (fullUpload_) {
        fullUpload_ = false;
        uploads_.clear();
        if (width_ > 0 && height_ > 0) out.push_back({0, 0, width_, height_});
        return out;
    }
    out.swap(uploads_);
    return out;
}

TexturePtr Texture::Clone(std::string name) const {
    // Built at 0x0 so that no zeroed buffer is allocated just to be replaced. Pending changes,
    // queued uploads and counters are not copied.
    auto copy = std::make_shared<Texture>(0, 0, name.empty() ? name_ : std::move(name));
    copy->width_ = width_;
    copy->height_ = height_;
    copy->readable_ = readable_;
    copy->mipmaps_ = mipmaps_;
    copy->compact_ = compact_;
    copy->pixels_ = pixels_;
    copy->planes_ = planes_;
    return copy;
}

// Const for the caller, yet it switches a compact texture back to interleaved storage, which ends
// the life of pointers from Plane or MutablePlane.
const std::vector<uint8_t>& Texture::Bytes() const {
    if (compact_) Interleave();
    return pixels_;
}

// Counts as a change when the bytes are handed out, not when they are written. It does not touch
// dirty_, so the caller reports the written area through MarkDirty.
std::vector<uint8_t>& Texture::MutableBytes() {
    if (compact_) Interleave();
    ++revision_;
    return pixels_;
}

void Texture::Interleave() const {
    // Must run while compact_ is still true; otherwise RgbaBytes would return the emptied pixels_.
    pixels_ = RgbaBytes();
    planes_ = {};
    compact_ = false;
}

// A channel with the same value in every texel is kept as that one byte, and the others get a
// plane of one byte per texel. A fully opaque alpha thus needs no array.
void Texture::MakeCompact() {
    if (compact_) return;
    const size_t n = TexelCount();
    for (size_t c = 0; c < 4; ++c) {
        Channel& channel = planes_[c];
        channel = {};
        if (n == 0) continue;
        channel.value = pixels_[c];
        bool uniform = true;
        for (size_t i = 1; i < n && uniform; ++i) uniform = pixels_[i * 4 + c] == channel.value;
        if (uniform) continue;
        channel.plane.resize(n);
        for (size_t i = 0; i < n; ++i) channel.plane[i] = pixels_[i * 4 + c];
    }
    pixels_ = {};
    // Assigning an empty list can leave the capacity in place, so the memory is asked for
    // separately.
    pixels_.shrink_to_fit();
    compact_ = true;
}

std::vector<uint8_t> Texture::RgbaBytes() const {
    if (!compact_) return pixels_;
    std::vector<uint8_t> bytes(TexelCount() * 4);
    for (size_t c = 0; c < 4; ++c)
        for (size_t i = 0, n = TexelCount(); i < n; ++i) bytes[i * 4 + c] = ChannelAt(c, i);
    return bytes;
}

std::array<uint8_t, 4> Texture::TexelBytes(int x, int y) const {
    // A negative coordinate becomes a huge unsigned number, so one comparison catches both ends.
    // Outside the texture the result is four zeros.
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
        return {};
    const size_t i = Offset(x, y) / 4;
    if (compact_) return {ChannelAt(0, i), ChannelAt(1, i), ChannelAt(2, i), ChannelAt(3, i)};
    return {pixels_[i * 4], pixels_[i * 4 + 1], pixels_[i * 4 + 2], pixels_[i * 4 + 3]};
}

void Texture::SetTexelBytes(int x, int y, std::array<uint8_t, 4> texel) {
    if (static_cast<unsigned>(x) >= static_cast<unsigned>(width_) ||
        static_cast<unsigned>(y) >= static_cast<unsigned>(height_))
        return;
    ++revision_;
    const size_t i = Offset(x, y) / 4;
    for (size_t c = 0; c < 4; ++c) {
        if (compact_)
            SetChannel(c, i, texel[c]);
        else
            pixels_[i * 4 + c] = texel[c];
    }
    GrowDirty(x, y);
}

// Null does not only mean a bad channel or interleaved storage: a uniform channel has no plane
// either, so callers must handle that case.
const uint8_t* Texture::Plane(int channel) const {
    if (!compact_ || channel < 0 || channel > 3) return nullptr;
    const Channel& c = planes_[static_cast<size_t>(channel)];
    return c.plane.empty() ? nullptr : c.plane.data();
}

uint8_t* Texture::MutablePlane(int channel) {
    MakeCompact();
    ++revision_;
    Channel& c = planes_[static_cast<size_t>(std::clamp(channel, 0, 3))];
    // A uniform channel is spread out to a full plane first, so that single texels can be written.
    // As with MutableBytes, dirty_ is left to the caller.
    if (c.plane.empty()) c.plane.assign(TexelCount(), c.value);
    return c.plane.data();
}

void Texture::Fill(Color color) {
    ++revision_;
    const std::array<uint8_t, 4> bytes{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    if (compact_) {
        // Drops any plane and leaves each channel uniform again, so earlier plane pointers are no
        // longer valid.
        for (size_t c = 0; c < 4; ++c) planes_[c] = Channel{bytes[c], {}};
    } else {
        for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(bytes.begin(), bytes.end(), &pixels_[i]);
    }
    MarkDirty({0, 0, width_, height_});
}

// Adds up capacities, not sizes, to show the memory really held.
size_t Texture::StorageBytes() const {
    size_t total = pixels_.capacity();
    for (const Channel& c : planes_) total += c.plane.capacity();
    return total;
}

Status Codec<TexturePtr>::Read(const Value& v, TexturePtr& out, const ReadContext&) {
    return ReadAssetName(v, out, "a texture asset name",
                         [](std::string_view name) { return AssetLibrary::Main().LoadTexture(name); });
}

}  // namespace jw
