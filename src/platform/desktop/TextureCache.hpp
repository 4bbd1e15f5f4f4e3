// The GPU copies of textures. A texture goes up whole the first time it is drawn and whenever it asks
// for it (NeedsFullUpload); otherwise only the rectangles Apply() recorded go up, each straight from
// the CPU pixels with the row length and skip set, so a brush stamp on a 4096 x 4096 mask costs what
// the stamp covers. Live masks (Mipmaps() off) never rebuild a mipmap chain; art does after a change.
//
// A compact texture whose red, blue and alpha are each 0 or 1 everywhere (a dirt mask) goes up as its
// green plane alone, one byte per texel, with the other channels made by the texture's swizzle; from
// 512 texels a side it goes up at half the width and height (each GPU texel the mean of 2 x 2), a
// quarter byte per mask texel: farther than arm's length a mask is drawn smaller than that anyway,
// and the cleaning itself works on the full-size CPU copy.
//
// Entries are keyed by the texture and hold it weakly: once the last owner lets a texture go, its GPU
// copy is freed by the next FreeUnused().
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/desktop/GlObject.hpp"
#include "platform/desktop/RenderStats.hpp"
#include "platform/render/Texture.hpp"

namespace jw {

class TextureCache {
  public:
    TextureCache();

    // The GL texture for `texture` with every applied change sent; the white texture for null or empty.
    GLuint Get(const TexturePtr& texture);
    GLuint White() const { return white_.Id(); }
    // Frees the GPU copies of textures nobody holds any more.
    void FreeUnused();
    void CountInto(RenderStats* stats) { stats_ = stats; }
    // GPU bytes of the textures held (level 0; a mipmap chain adds a third).
    int64_t GpuBytes() const;

    // How a texture is laid out on the GPU.
    struct Layout {
        bool greenOnly = false;  // one channel: the green plane, the rest from the swizzle
        int shift = 0;           // 1: half the width and height
        bool operator==(const Layout&) const = default;
    };
    static Layout LayoutOf(const Texture& texture);

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        gl::Texture texture;
        bool mipmaps = false;
        Layout layout;
        int64_t bytes = 0;
    };

    Entry& Create(const TexturePtr& texture);
    void SendChanges(Texture& texture, Entry& entry);
    void SendRect(const Texture& texture, const Entry& entry, PixelRect rect);
    void SendGreen(const Texture& texture, int shift, int x0, int y0, int x1, int y1);
    void SendRgba(const Texture& texture, int x0, int y0, int x1, int y1);

    gl::Texture white_;
    std::unordered_map<const Texture*, Entry> entries_;
    RenderStats* stats_ = nullptr;
    std::vector<uint8_t> scratch_;  // a rectangle gathered from a compact texture
};

}  // namespace jw
