#include "platform/desktop/TextureCache.hpp"

#include <algorithm>
#include <cstdint>

namespace jw {

namespace {

void SetSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // Art tiles; a live mask is clamped so the clean left edge never borrows from the dirty right one.
    const GLint wrap = mipmaps ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

TextureCache::TextureCache() : white_(gl::MakeTexture()) {
    const uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.Id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(false);
}

GLuint TextureCache::Get(const TexturePtr& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return white_.Id();
    auto it = entries_.find(texture.get());
    // A freed texture's address can come back for a new one: the weak pointer tells them apart.
    if (it != entries_.end() && it->second.source.lock() != texture) {
        entries_.erase(it);
        it = entries_.end();
    }
    Entry& entry = it == entries_.end() ? Create(texture) : it->second;
    glBindTexture(GL_TEXTURE_2D, entry.texture.Id());
    SendChanges(*texture, entry);
    return entry.texture.Id();
}

TextureCache::Entry& TextureCache::Create(const TexturePtr& texture) {
    Entry entry{texture, gl::MakeTexture(), texture->Mipmaps()};
    glBindTexture(GL_TEXTURE_2D, entry.texture.Id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Bytes().data());
    SetSampling(entry.mipmaps);
    if (entry.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // The whole texture is on the GPU now: whatever was queued is already in it.
    (void)texture->TakeUploads();
    if (stats_) {
        ++stats_->fullTextureUploads;
        stats_->texelsUploaded += int64_t{texture->Width()} * texture->Height();
    }
    return entries_.emplace(texture.get(), std::move(entry)).first->second;
}

void TextureCache::SendChanges(Texture& texture, Entry& entry) {
    if (entry.mipmaps != texture.Mipmaps()) {
        entry.mipmaps = texture.Mipmaps();
        SetSampling(entry.mipmaps);
    }
    const bool full = texture.NeedsFullUpload();
    const std::vector<PixelRect> rects = texture.TakeUploads();
    if (rects.empty()) return;
    for (const PixelRect& r : rects) SendRect(texture, r);
    if (stats_ && full) ++stats_->fullTextureUploads;
    if (stats_ && !full) stats_->rectUploads += static_cast<int>(rects.size());
    if (entry.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

void TextureCache::SendRect(const Texture& texture, PixelRect r) {
    // Clipped defensively: the queue is meant to hold only rectangles inside the texture.
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, texture.Width()), y1 = std::min(r.y + r.height, texture.Height());
    if (x1 <= x0 || y1 <= y0) return;
    // The rectangle is read in place from the CPU copy: rows are the texture's width apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, texture.Width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.Bytes().data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    if (stats_) stats_->texelsUploaded += int64_t{x1 - x0} * (y1 - y0);
}

void TextureCache::Collect() {
    std::erase_if(entries_, [](const auto& e) { return e.second.source.expired(); });
}

}  // namespace jw
