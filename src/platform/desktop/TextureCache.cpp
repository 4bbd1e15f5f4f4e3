/*
 * Keeps one GL texture per CPU texture and brings it up to date on demand. Get drops an entry
 * whose source or layout no longer fits, has Create send a whole copy where none is left, then
 * lets SendChanges send the queued rectangles before it returns the id. Compact textures are
 * gathered into scratch_ by SendGreen or SendRgba, while the others are read straight from their
 * bytes. The helpers act on whatever is bound to GL_TEXTURE_2D, so Get or Create must bind first.
 */
#include "platform/desktop/TextureCache.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace jw {

namespace {

void SetSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL's default minifying filter expects a mipmap chain, so a texture with level 0 alone would
    // be incomplete until this is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // Art tiles; a live mask is clamped so the clean left edge never borrows from the dirty right one.
    const GLint wrap = mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Both sides must reach this: 512 x 512 is halved, 1024 x 256 keeps its full size.
constexpr int kHalveFrom = 512;

// A channel with a plane varies from texel to texel, so no swizzle constant can replace it. Nor
// can a constant such as 128, as GL offers just zero and one.
bool ZeroOrOne(const Texture& t, int channel) {
    return t.Plane(channel) == nullptr && (t.ChannelValue(channel) == 0 || t.ChannelValue(channel) == 255);
}

#ifdef __EMSCRIPTEN__
// WebGL2 has no swizzle, and LayoutOf keeps every texture in RGBA there: nothing to set.
void SetLayoutParameters(const Texture&, TextureCache::Layout) {}
#else
// Relies on ZeroOrOne having passed: whatever is not 0 becomes one, which is exact for 255 alone.
GLint Swizzle(const Texture& t, int channel) {
    return t.ChannelValue(channel) == 0 ? GL_ZERO : GL_ONE;
}

void SetLayoutParameters(const Texture& texture, TextureCache::Layout layout) {
    if (!layout.greenOnly) {
        const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, identity);
        return;
    }
    // Green is read from GL's red channel, where the GL_R8 upload puts the plane. With red 0, blue
    // 0 and alpha 255 a texel samples as (0, g, 0, 1).
    const GLint swizzle[4] = {Swizzle(texture, 0), GL_RED, Swizzle(texture, 2), Swizzle(texture, 3)};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
}
#endif

}  // namespace

TextureCache::Layout TextureCache::LayoutOf(const Texture& texture) {
#ifdef __EMSCRIPTEN__
    (void)texture;
    return {};  // the one-channel layout needs a swizzle, which WebGL2 does not have
#endif
    // Green is not tested, because SendGreen takes a plane or a constant alike.
    if (!texture.Compact() || !ZeroOrOne(texture, 0) || !ZeroOrOne(texture, 2) || !ZeroOrOne(texture, 3))
        return {};
    const bool halve = texture.Width() >= kHalveFrom && texture.Height() >= kHalveFrom;
    return {true, halve ? 1 : 0};
}

TextureCache::TextureCache() : white_(gl::MakeTexture()) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(false);
}

// Unless it falls back to white, this leaves the returned texture bound on the active unit,
// replacing what was bound there.
GLuint TextureCache::Get(const TexturePtr& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return white_.Id();
    auto it = entries_.find(texture.get());
    // A freed texture's address can come back for a new one: the weak pointer tells them apart.
    if (it != entries_.end() && it->second.source.lock() != texture) {
        entries_.erase(it);
        it = entries_.end();
    }
    // A mask whose other channels stopped being plain 0 or 1 needs another layout: it starts again.
    if (it != entries_.end() && !(it->second.layout == LayoutOf(*texture))) {
        entries_.erase(it);
        it = entries_.end();
    }
    Entry& entry = it == entries_.end() ? Create(texture) : it->second;
    glBindTexture(GL_TEXTURE_2D, entry.texture.Id());
    SendChanges(*texture, entry);
    return entry.texture.Id();
}

// Expects no entry under this key: emplace would keep the old one and drop the new texture, which
// is why Get erases first.
TextureCache::Entry& TextureCache::Create(const TexturePtr& texture) {
    const Layout layout = LayoutOf(*texture);
    // Rounds up, so an odd last column still gets a GPU texel: 513 at shift 1 gives (513 + 1) >> 1
    // = 257. At shift 0 the size is unchanged.
    const int w = (texture->Width() + layout.shift) >> layout.shift;
    const int h = (texture->Height() + layout.shift) >> layout.shift;
    Entry entry{texture, gl::MakeTexture(), texture->Mipmaps(), layout,
                int64_t{w} * h * (layout.greenOnly ? 1 : 4)};
    glBindTexture(GL_TEXTURE_2D, entry.texture.Id());
    if (layout.greenOnly) {
        // Storage is allocated without pixels first, since glTexSubImage2D can only write into a
        // level that exists.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        // The rectangle is given in mask texels, not in w and h: SendGreen does the shift itself.
        SendGreen(*texture, layout.shift, 0, 0, texture->Width(), texture->Height());
    } else if (texture->Compact()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The shift is 0 in this layout, so w and h are the texture's own size.
        SendRgba(*texture, 0, 0, w, h);
    } else {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texture->Bytes().data());
    }
    SetLayoutParameters(*texture, layout);
    SetSampling(entry.mipmaps);
    if (entry.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // The whole texture is on the GPU now: whatever was queued is already in it.
    (void)texture->TakeUploads();
    if (stats_) {
        ++stats_->fullTextureUploads;
        if (!layout.greenOnly && !texture->Compact())
            stats_->texelsUploaded += int64_t{w} * h;  // else counted as sent
    }
    // The reference stays valid when other entries are added, as an unordered_map does not move
    // its elements.
    return entries_.emplace(texture.get(), std::move(entry)).first->second;
}

void TextureCache::SendChanges(Texture& texture, Entry& entry) {
    if (entry.mipmaps != texture.Mipmaps()) {
        entry.mipmaps = texture.Mipmaps();
        SetSampling(entry.mipmaps);
    }
    // Read before the queue is taken, so the answer still describes the rectangles about to be
    // sent.
    const bool full = texture.NeedsFullUpload();
    const std::vector<PixelRect> rects = texture.TakeUploads();
    if (rects.empty()) return;
    SetLayoutParameters(texture, entry.layout);  // a cleared mask's constants may have changed
    for (const PixelRect& r : rects) SendRect(texture, entry, r);
    if (stats_ && full) ++stats_->fullTextureUploads;
    if (stats_ && !full) stats_->rectUploads += static_cast<int>(rects.size());
    // Done once after the last rectangle, because each call rebuilds the chain from the whole of
    // level 0.
    if (entry.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void TextureCache::SendRect(const Texture& texture, const Entry& entry, PixelRect r) {
    // Clipped defensively: the queue is meant to hold only rectangles inside the texture.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    // The far edge comes from the unclipped r.x, so clipping the near side does not shift it: x -4
    // with width 10 becomes 0 to 6.
    const int x1 = std::min(r.x + r.width, texture.Width()), y1 = std::min(r.y + r.height, texture.Height());
    if (x1 <= x0 || y1 <= y0) return;
    if (entry.layout.greenOnly) {
        SendGreen(texture, entry.layout.shift, x0, y0, x1, y1);
        return;
    }
    if (texture.Compact()) {
        SendRgba(texture, x0, y0, x1, y1);
        return;
    }
    // The rectangle is read in place from the CPU copy: rows are the texture's width apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Bytes().data());
    // Back to tightly packed rows: the other uploads here set only the alignment and would read
    // from the wrong offsets otherwise.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    if (stats_) stats_->texelsUploaded += int64_t{x1 - x0} * (y1 - y0);
}

void TextureCache::SendGreen(const Texture& texture, int shift, int x0, int y0, int x1, int y1) {
    // The GPU texels that cover the rectangle, each the rounded mean of the mask texels under it.
    const int gx0 = x0 >> shift, gy0 = y0 >> shift;
    // The near edge rounds down and the far edge up. At shift 1, mask columns 3 to 6 (6 excluded)
    // give GPU columns 1 to 3 (3 excluded), which cover mask columns 2 to 5.
    const int gx1 = (x1 + (1 << shift) - 1) >> shift, gy1 = (y1 + (1 << shift) - 1) >> shift;
    const int w = gx1 - gx0, h = gy1 - gy0;
    const int width = texture.Width(), height = texture.Height();
    const uint8_t* plane = texture.Plane(1);
    const uint8_t value = texture.ChannelValue(1);
    scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    uint8_t* out = scratch_.data();
    for (int gy = gy0; gy < gy1; ++gy)
        for (int gx = gx0; gx < gx1; ++gx) {
            // At shift 0 GPU and mask coordinates are the same, and without a plane the value is
            // the same everywhere, so there is nothing to average.
            if (plane == nullptr || shift == 0) {
                *out++ = plane == nullptr ? value : plane[static_cast<size_t>(gy) * width + gx];
                continue;
            }
            // Values 255, 255, 0, 0 give (510 + 2) / 4 = 128. At an odd right or top edge the
            // block holds two texels or one, so the divisor is counted; it is at least 1 because
            // the GPU size was rounded up from the mask's.
            int sum = 0, count = 0;
            for (int y = gy * 2; y < std::min(gy * 2 + 2, height); ++y)
                for (int x = gx * 2; x < std::min(gx * 2 + 2, width); ++x, ++count)
                    sum += plane[static_cast<size_t>(y) * width + x];
            *out++ = static_cast<uint8_t>((sum + count / 2) / count);
        }
    // Rows of single bytes are packed without padding, and with an alignment of 4 GL would skip
    // bytes after a row whose width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, gx0, gy0, w, h, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (stats_) stats_->texelsUploaded += int64_t{w} * h;
}

// A compact texture has no RGBA rows to point GL at, so TexelBytes builds each texel. The rows in
// scratch_ are exactly as wide as the rectangle and need no row length or skip.
void TextureCache::SendRgba(const Texture& texture, int x0, int y0, int x1, int y1) {
    scratch_.resize(static_cast<size_t>(x1 - x0) * static_cast<size_t>(y1 - y0) * 4);
    uint8_t* out = scratch_.data();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, out += 4) {
            const std::array<uint8_t, 4> texel = texture.TexelBytes(x, y);
            std::copy(texel.begin(), texel.end(), out);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    if (stats_) stats_->texelsUploaded += int64_t{x1 - x0} * (y1 - y0);
}

int64_t TextureCache::GpuBytes() const {
    int64_t total = 0;
    for (const auto& [key, entry] : entries_) total += entry.bytes;
    return total;
}

// Until this runs, the entry of a dead texture stays and still counts in GpuBytes, unless Get
// meets a new texture at the same address and replaces it.
void TextureCache::FreeUnused() {
    std::erase_if(entries_, [](const auto& e) { return e.second.source.expired(); });
}

}  // namespace jw
