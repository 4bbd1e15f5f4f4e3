// The dirty surface and the HUD as a player sees them: a quad facing the camera whose mask is clean on
// its left half and dirty on its right, a red label in the top-left corner, and then two stamps on the
// mask that must show, and go up to the GPU, as just their own rectangles.
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/RectWidget.hpp"

namespace jw::test {
namespace {

constexpr int kMaskSide = 64;

const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -2],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearColor": [0.1, 0.3, 0.6, 1]}]},
  {"name": "Sun", "components": [{"type": "Light", "intensity": 0.8, "ambientColor": [1, 1, 1, 1],
                                  "ambientIntensity": 0.2}]},
  {"name": "Panel", "components": [{"type": "MeshRenderer"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [
      {"type": "RectWidget", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [30, -30], "sizeDelta": [700, 150]},
      {"type": "Text", "text": "JETWASH", "fontSize": 110, "color": [1, 0, 0, 1]}]}]}
]})";

// A 2 x 2 m quad in the z = 0 plane facing the camera (its normal is -z), u running with +x.
MeshPtr FacingQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "facing quad";
    mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->normals.assign(4, Vec3(0, 0, -1));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// Green 0 (clean) on the left half, 1 (dirty) on the right.
TexturePtr HalfDirtyMask() {
    auto mask = std::make_shared<Texture>(kMaskSide, kMaskSide, "half dirty mask");
    mask->Mipmaps(false);
    std::vector<Color> pixels;
    for (int y = 0; y < kMaskSide; ++y)
        for (int x = 0; x < kMaskSide; ++x) pixels.push_back({0, x < kMaskSide / 2 ? 0.0f : 1.0f, 0, 1});
    mask->SetPixels(pixels);
    mask->Apply();
    return mask;
}

bool IsLabelRed(Rgb c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}

class DirtySurfacePictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadText(kScene);
        auto* renderer = Find("Panel")->Get<MeshRenderer>();
        renderer->mesh = FacingQuad();
        renderer->SharedMaterial(std::make_shared<Material>("dirty_surface", "test dirt"));
        Material& m = *renderer->GetMaterial();
        m.SetColor("_Color", Color::White());
        m.SetColor("_DirtColor", {0.30f, 0.18f, 0.08f, 1});
        mask_ = HalfDirtyMask();
        m.SetTexture("_DirtMask", mask_);
    }

    // Where a mask texel's centre shows on the screen.
    Vec2 ScreenOfTexel(float tx, float ty) {
        const Vec3 world((tx + 0.5f) / kMaskSide * 2 - 1, (ty + 0.5f) / kMaskSide * 2 - 1, 0);
        const Vec3 p = Find("Camera")->Get<Camera>()->WorldToScreenPoint(world, {kWidth, kHeight});
        return {p.x, p.y};
    }

    // The screen box of a block of texels, grown by a texel's width for the blend at its edges.
    UiRect ScreenOfBlock(PixelRect r) {
        const Vec2 lo = ScreenOfTexel(static_cast<float>(r.x) - 1.5f, static_cast<float>(r.y) - 1.5f);
        const Vec2 hi = ScreenOfTexel(static_cast<float>(r.x + r.width) + 0.5f,
                                      static_cast<float>(r.y + r.height) + 0.5f);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    void Stamp(PixelRect r, float green) {
        mask_->SetPixels(r.x, r.y, r.width, r.height,
                         std::vector<Color>(static_cast<size_t>(r.width * r.height), Color{0, green, 0, 1}));
        mask_->Apply();
    }

    TexturePtr mask_;
};

TEST_F(DirtySurfacePictureTest, CleanHalfShowsBrighterThanTheDirtAndTheLabelIsDrawnInItsRect) {
    const Picture picture = Render();
    // The clean half on the screen's left: the engine's +x is the player's right.
    for (float ty : {8.0f, 32.0f, 56.0f}) {
        const Rgb clean = picture.At(ScreenOfTexel(12, ty));
        const Rgb dirt = picture.At(ScreenOfTexel(52, ty));
        EXPECT_GT(clean.Brightness(), 600) << "a white surface lit head-on at row " << ty;
        EXPECT_GT(clean.Brightness() - dirt.Brightness(), 300) << "clean against dirt at row " << ty;
        EXPECT_GT(dirt.r, dirt.b) << "the dirt's brown at row " << ty;
    }
    const UiRect label = Find("Hud/Label")->Get<RectWidget>()->ScreenRect();
    // A glyph may overhang its pen position by a pixel or two (the J's hook does), no more.
    constexpr float kOverhang = 3;
    const UiRect reach{label.x - kOverhang, label.y - kOverhang, label.width + 2 * kOverhang,
                       label.height + 2 * kOverhang};
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!IsLabelRed(picture.At(x, y))) continue;
            (reach.Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
        }
    EXPECT_GT(inside, 300) << "the label's glyphs cover part of its rect";
    EXPECT_EQ(outside, 0) << "no text colour outside the label's rect";
}

TEST_F(DirtySurfacePictureTest, StampsChangeOnlyTheirRectanglesOnScreenAndOnTheGpu) {
    const Picture before = Render();
    // One stamp washes a block of the dirty half, the other muddies a block of the clean half; neither
    // touches row 0 or column 0, so an upload that ignored its offsets would show.
    const PixelRect washed{40, 10, 12, 12};
    const PixelRect muddied{8, 36, 12, 12};
    Stamp(washed, 0.0f);
    Stamp(muddied, 1.0f);
    const Picture after = Render();

    const RenderStats& stats = GetRenderer().LastFrame();
    EXPECT_EQ(stats.fullTextureUploads, 0);
    EXPECT_EQ(stats.rectUploads, 2);
    EXPECT_EQ(stats.texelsUploaded,
              int64_t{washed.width} * washed.height + int64_t{muddied.width} * muddied.height);

    const Vec2 washedCentre = ScreenOfTexel(46, 16), muddiedCentre = ScreenOfTexel(14, 42);
    EXPECT_GT(after.At(washedCentre).Brightness() - before.At(washedCentre).Brightness(), 300)
        << "washed clean";
    EXPECT_GT(before.At(muddiedCentre).Brightness() - after.At(muddiedCentre).Brightness(), 300) << "muddied";
    const UiRect a = ScreenOfBlock(washed), b = ScreenOfBlock(muddied);
    int changedElsewhere = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Vec2 p{x + 0.5f, y + 0.5f};
            if (a.Contains(p) || b.Contains(p)) continue;
            const Rgb u = before.At(x, y), v = after.At(x, y);
            if (std::max({std::abs(u.r - v.r), std::abs(u.g - v.g), std::abs(u.b - v.b)}) > 2)
                ++changedElsewhere;
        }
    EXPECT_EQ(changedElsewhere, 0) << "pixels outside the two stamps changed";

    // Nothing applied since: the next frame sends nothing.
    (void)Render();
    EXPECT_EQ(GetRenderer().LastFrame().texelsUploaded, 0);
}

}  // namespace
}  // namespace jw::test
