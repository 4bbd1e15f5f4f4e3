// The UI font: DejaVu Sans (and its bold cut, for <b> in rich text), looked up first in the game's
// assets (fonts/), then at the standard place Debian's fonts-dejavu-core package puts it,
// /usr/share/fonts/truetype/dejavu/, and a few other distributions' equivalents. No font service is
// asked. Atlases are made per pixel size on first use and kept; sizes above kLargestRaster are
// rasterised at that size and drawn scaled, so a huge title never asks for a huge texture.
//
// Without the font the UI still draws, only its text is left out, and one error says what to install.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/FontAtlas.hpp"
#include "platform/desktop/FontFace.hpp"

namespace jw {

class FontLibrary {
  public:
    static constexpr int kLargestRaster = 128;

    struct Sized {
        const FontAtlas* atlas = nullptr;
        float scale = 1;  // from the atlas's pixels to the ones asked for
    };

    FontLibrary();
    ~FontLibrary();

    // The atlas for text `pixelHeight` pixels high; no atlas when there is no font.
    Sized Get(bool bold, float pixelHeight);
    // Makes that atlas now, ahead of its first draw, if it is no larger than `largestSide` pixels a side;
    // a larger one is left for its first draw.
    void Prepare(bool bold, float pixelHeight, int largestSide);
    bool HasFont() const { return regular_ != nullptr; }
    size_t AtlasCount() const { return atlases_.size(); }

    // The first of the searched places that holds `fileName`.
    static std::optional<std::filesystem::path> Find(const std::string& fileName);

  private:
    const FontFace* FaceFor(bool bold) const { return bold && bold_ ? bold_.get() : regular_.get(); }
    static int RasterFor(float pixelHeight);

    std::unique_ptr<FontFace> regular_;
    std::unique_ptr<FontFace> bold_;
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases_;
    bool reportedAtlas_ = false;
};

}  // namespace jw
