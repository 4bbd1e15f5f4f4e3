// The GPU copies of textures. A texture goes up whole the first time it is drawn and whenever it asks
// for it (NeedsFullUpload); otherwise only the rectangles Apply() recorded go up, each straight from
// the CPU pixels with the row length and skip set, so a brush stamp on a 4096 x 4096 mask costs what
// the stamp covers. Live masks (Mipmaps() off) never rebuild a mipmap chain; art does after a change.
//
// Entries are keyed by the texture and hold it weakly: once the last owner lets a texture go, its GPU
// copy is freed by the next Collect().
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
    void Collect();
    void CountInto(RenderStats* stats) { stats_ = stats; }

  private:
    struct Entry {
        std::weak_ptr<Texture> source;
        gl::Texture texture;
        bool mipmaps = false;
    };

    Entry& Create(const TexturePtr& texture);
    void SendChanges(Texture& texture, Entry& entry);
    void SendRect(const Texture& texture, PixelRect rect);

    gl::Texture white_;
    std::unordered_map<const Texture*, Entry> entries_;
    RenderStats* stats_ = nullptr;
};

}  // namespace jw
