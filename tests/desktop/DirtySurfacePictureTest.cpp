// The dirty surface and the HUD as a player sees them: a quad facing the camera whose mask is clean on
// its left half and dirty on its right, a red label in the top-left corner, and then two stamps on the
// mask that must show, and go up to the GPU, as just their own rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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
TexturePtr HalfDirtyMask(int side = kMaskSide) {
    auto mask = std::make_shared<Texture>(side, side, "half dirty mask");
    mask->Mipmaps(false);
    std::vector<Color> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) pixels.push_back({0, x < side / 2 ? 0.0f : 1.0f, 0, 1});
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

void ExpectCleanLeftDirtyRight(const Picture& picture, const std::function<Vec2(float, float)>& screenOf) {
    for (float ty : {8.0f, 32.0f, 56.0f}) {
        const Rgb clean = picture.At(screenOf(12, ty));
        const Rgb dirt = picture.At(screenOf(52, ty));
        EXPECT_GT(clean.Brightness(), 600) << "a white surface lit head-on at row " << ty;
        EXPECT_GT(clean.Brightness() - dirt.Brightness(), 300) << "clean against dirt at row " << ty;
        EXPECT_GT(dirt.r, dirt.b) << "the dirt's brown at row " << ty;
    }
}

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

// A dirt mask is kept compact and from 512 texels a side goes up as one channel at half size: it shows
// the same halves, and a stamp goes up as the GPU texels over its rectangle.
TEST_F(DirtySurfacePictureTest, ACompactMaskShowsTheSameAndItsStampsGoUpAtHalfSize) {
    constexpr int kSide = 512;
    constexpr float kPerTest = static_cast<float>(kSide) / kMaskSide;  // mask texels per test texel
    mask_ = HalfDirtyMask(kSide);
    mask_->MakeCompact();
    Find("Panel")->Get<MeshRenderer>()->GetMaterial()->SetTexture("_DirtMask", mask_);
    const Picture before = Render();
    EXPECT_EQ(GetRenderer().LastFrame().texelsUploaded, int64_t{kSide / 2} * (kSide / 2));
    ExpectCleanLeftDirtyRight(before, [this](float x, float y) { return ScreenOfTexel(x, y); });

    const PixelRect washed{321, 81, 95, 95};  // odd edges: widened to whole GPU texels
    Stamp(washed, 0.0f);
    const Picture after = Render();
    EXPECT_EQ(GetRenderer().LastFrame().rectUploads, 1);
    EXPECT_EQ(GetRenderer().LastFrame().texelsUploaded, int64_t{48} * 48);
    const Vec2 centre =
        ScreenOfTexel((washed.x + washed.width / 2) / kPerTest, (washed.y + washed.height / 2) / kPerTest);
    EXPECT_GT(after.At(centre).Brightness() - before.At(centre).Brightness(), 300) << "washed clean";
}

// At half scale the world is drawn into a frame of half the size and stretched; the label is drawn
// over it at full size, pixel for pixel as without scaling.
TEST_F(DirtySurfacePictureTest, AtHalfRenderScaleTheWorldIsStretchedAndTheLabelStaysAsSharp) {
    const Picture full = Render();
    GetRenderer().RenderScale(0.5f);
    const Picture half = Render();
    GetRenderer().RenderScale(1.0f);
    ExpectCleanLeftDirtyRight(half, [this](float x, float y) { return ScreenOfTexel(x, y); });
    const UiRect label = Find("Hud/Label")->Get<RectWidget>()->ScreenRect();
    // Where a glyph covers its pixel fully, the colour is the label's whatever lies behind it.
    int solid = 0, differing = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.height); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.width); ++x) {
            const Rgb a = full.At(x, y), b = half.At(x, y);
            if (a.r < 240 || a.g > 15 || a.b > 15) continue;
            ++solid;
            differing +=
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 2 ? 1 : 0;
        }
    EXPECT_GT(solid, 300);
    EXPECT_EQ(differing, 0) << "the label is drawn at full size, not stretched";
    EXPECT_EQ(Renderer::SceneScaleFor(0.55f, 2340), 0.55f);
    EXPECT_FLOAT_EQ(Renderer::SceneScaleFor(0.55f, 1920), 1280.0f / 1920);
    EXPECT_EQ(Renderer::SceneScaleFor(0.55f, 1280), 1.0f);
}

// What the camera cannot see is not drawn: the panel behind the camera, or far off to its side.
TEST_F(DirtySurfacePictureTest, SurfacesOutsideTheViewAreNotDrawn) {
    struct Case {
        const char* name;
        Vec3 position;
        int meshes;
    };
    const Case cases[] = {{"in front", {0, 0, 0}, 1},
                          {"behind the camera", {0, 0, -6}, 0},
                          {"far to the right", {40, 0, 0}, 0},
                          {"partly in view at the left edge", {-2.8f, 0, 0}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find("Panel")->GetTransform().LocalPosition(c.position);
        (void)Render();
        EXPECT_EQ(GetRenderer().LastFrame().meshes, c.meshes);
    }
}

}  // namespace
}  // namespace jw::test
