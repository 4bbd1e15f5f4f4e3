// A scene's first draw sends everything the scene may show, hidden objects included, so that an object
// shown later (a gameplay scene's level, activated in its first frame) costs no upload when it appears:
// meshes and textures, the UI's pictures and the glyph atlases of its small print.
#include <gtest/gtest.h>

#include "PictureFixture.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

// A hidden level with a quad in front of the camera, over a blue sky, and a HUD whose hint (a picture
// and a line of text) is hidden too.
const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -2],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearColor": [0, 0, 1, 1]}]},
  {"name": "Level", "active": false, "children": [
    {"name": "Panel", "components": [{"type": "MeshRenderer"}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Hint", "active": false, "children": [
      {"name": "Picture", "components": [
        {"type": "RectWidget", "anchoredPosition": [-600, 300], "sizeDelta": [300, 300]},
        {"type": "Image"}]},
      {"name": "Line", "components": [
        {"type": "RectWidget", "anchoredPosition": [300, -250], "sizeDelta": [1200, 500]},
        {"type": "Text", "text": "WASH"}]}]}]}
]})";

MeshPtr FacingQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "facing quad";
    mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->normals.assign(4, Vec3(0, 0, -1));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

TexturePtr Filled(int side, Color color, const char* name) {
    auto texture = std::make_shared<Texture>(side, side, name);
    texture->Fill(color);
    texture->Apply();
    return texture;
}

class PrepareOnLoadPictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadText(kScene);
        auto* renderer = Find("Level/Panel")->Get<MeshRenderer>();
        renderer->mesh = FacingQuad();
        material_ = std::make_shared<Material>("unlit", "test art");
        material_->SetTexture("_MainTex", Filled(16, {1, 0, 0, 1}, "red art"));
        renderer->SharedMaterial(material_);
        Find("Hud/Hint/Picture")->Get<Image>()->sprite = Filled(8, {0, 1, 0, 1}, "green sprite");
    }

    MaterialPtr material_;
};

TEST_F(PrepareOnLoadPictureTest, AHiddenObjectIsSentAtTheFirstDrawAndCostsNoUploadWhenShown) {
    if (IsSkipped()) return;
    const Picture hidden = Render();
    EXPECT_GT(hidden.At(kWidth / 2, kHeight / 2).b, 200) << "the sky, the level being hidden";
    EXPECT_GE(GetRenderer().LastFrame().fullTextureUploads, 2) << "the hidden quad's art and sprite went up";

    Find("Level")->SetActive(true);
    const Picture shown = Render();
    const Rgb centre = shown.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 60);
    EXPECT_EQ(GetRenderer().LastFrame().fullTextureUploads, 0);
    EXPECT_EQ(GetRenderer().LastFrame().texelsUploaded, 0);
}

// The HUD's small print gets its glyphs at load, so a hint shown as play starts costs no atlas then; a
// title's atlas (megabytes) is left for its first draw, since its panel opens later in play.
struct HiddenTextCase {
    const char* name;
    float fontSize;  // in the 1920 x 1080 layout; the test's frame is a third of that
    int atlasesWhenShown;
};

void PrintTo(const HiddenTextCase& c, std::ostream* os) {
    *os << c.name;
}

class HiddenTextPictureTest : public PrepareOnLoadPictureTest,
                              public ::testing::WithParamInterface<HiddenTextCase> {};

TEST_P(HiddenTextPictureTest, ItsAtlasIsMadeAtLoadOnlyForSmallPrint) {
    if (IsSkipped()) return;
    const HiddenTextCase& c = GetParam();
    Text* line = Find("Hud/Hint/Line")->Get<Text>();
    line->fontSize = c.fontSize;
    line->color = {1, 1, 1, 1};
    (void)Render();
    Find("Hud/Hint")->SetActive(true);
    const Picture shown = Render();
    EXPECT_EQ(GetRenderer().LastFrame().glyphAtlasesMade, c.atlasesWhenShown);
    EXPECT_EQ(GetRenderer().LastFrame().fullTextureUploads, 0) << "the hint's picture went up at load";
    const Picture same = Render();
    EXPECT_EQ(shown.rgba, same.rgba) << "a prepared text draws as one made at its first draw";
    const UiRect r = Find("Hud/Hint/Line")->Get<RectWidget>()->ScreenRect();
    int lit = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
            lit += shown.At(x, y).Brightness() > 600 ? 1 : 0;
    EXPECT_GT(lit, 20) << "the line is drawn";
    const Rgb picture = shown.At(Find("Hud/Hint/Picture")->Get<RectWidget>()->ScreenRect().Center());
    EXPECT_GT(picture.g, 200);
    EXPECT_LT(picture.r + picture.b, 60);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HiddenTextPictureTest,
                         ::testing::Values(HiddenTextCase{"small_print", 36, 0},
                                           HiddenTextCase{"title", 384, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
