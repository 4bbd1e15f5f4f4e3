/*
 * Opens the two faces at construction, then answers each request by rounding the height to a whole
 * raster size, looking it up in the atlas map and baking on a miss. Prepare and Get share the same
 * face choice and rounding, so an atlas made ahead is the one a later draw finds.
 */
#include "platform/desktop/FontLibrary.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/base/AssetPaths.hpp"
#include "platform/log/Log.hpp"

namespace jw {

namespace {

constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";

// Where the font packages of common distributions put DejaVu; Debian's first.
constexpr const char* kSystemFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu-sans-fonts",
};

// Returns null silently when no folder has the file, but logs a file that was found and could not
// be loaded.
std::unique_ptr<FontFace> Open(const char* fileName) {
    auto path = FontLibrary::Find(fileName);
    if (!path) return nullptr;
    auto face = FontFace::Load(*path);
    if (!face) {
        Log::Error("UI font: " + face.error());
        return nullptr;
    }
    return std::move(face.value());
}

}  // namespace

FontLibrary::FontLibrary() : regular_(Open(kRegular)), bold_(Open(kBold)) {
    if (!regular_)
        Log::Error(
            fmt::format("UI text cannot be drawn: the font {} was not found in the assets' fonts/ folder or "
                        "in {}; install the fonts-dejavu-core package",
                        kRegular, kSystemFolders[0]));
}

// Members are destroyed in reverse order of declaration, so the atlases go before the faces they
// hold references to.
FontLibrary::~FontLibrary() = default;

std::optional<std::filesystem::path> FontLibrary::Find(const std::string& fileName) {
    if (auto own = AssetPaths::Resolve("fonts/" + fileName)) return own.value();
    for (const char* folder : kSystemFolders) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::path(folder) / fileName;
        // The error_code overload keeps an unreadable folder from throwing; it counts as not
        // found.
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

int FontLibrary::RasterFor(float pixelHeight) {
    // 17.6 becomes 18, 0.3 rounds to 0 and is raised to 1, and 300 ends at 128.
    const int wanted = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    return std::min(wanted, kLargestRaster);
}

void FontLibrary::Prepare(bool bold, float pixelHeight, int largestSide) {
    if (FaceFor(bold) == nullptr || !(pixelHeight > 0)) return;
    if (FontAtlas::FirstSide(RasterFor(pixelHeight)) > largestSide) return;
    (void)Get(bold, pixelHeight);
}

FontLibrary::Sized FontLibrary::Get(bool bold, float pixelHeight) {
    const FontFace* face = FaceFor(bold);
    // Written as a negated comparison so that NaN is turned away too.
    if (face == nullptr || !(pixelHeight > 0)) return {};
    const int raster = RasterFor(pixelHeight);
    // Keyed by the face really used: without a bold face, bold requests share the regular atlases.
    const auto key = std::make_pair(face == bold_.get(), raster);
    auto it = atlases_.find(key);
    if (it == atlases_.end()) {
        auto baked = FontAtlas::Bake(*face, raster);
        if (!baked && !reportedAtlas_) {
            reportedAtlas_ = true;
            Log::Error("UI font: " + baked.error());
        }
        // A failed bake is stored as null, so the same size is not baked again on each call.
        it = atlases_.emplace(key, baked ? std::move(baked.value()) : nullptr).first;
    }
    if (!it->second) return {};
    // For 192 pixels the raster is 128 and the scale 1.5.
    return {it->second.get(), pixelHeight / static_cast<float>(raster)};
}

}  // namespace jw
