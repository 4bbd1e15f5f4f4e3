// A scene's first draw sends everything the scene may show, hidden objects included, so that an object
// shown later (a gameplay scene's level, activated in its first frame) costs no upload when it appears.
#include <gtest/gtest.h>

#include "PictureFixture.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace jw::test {
namespace {

// A hidden level with a red quad in front of the camera, over a blue sky.
const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -2],
   "components": [{"type": "Camera", "fieldOfView": 60, "clearColor": [0, 0, 1, 1]}]},
  {"name": "Level", "active": false, "children": [
    {"name": "Panel", "components": [{"type": "MeshRenderer"}]}]}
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

class PrepareOnLoadPictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadText(kScene);
        auto* renderer = Find("Level/Panel")->Get<MeshRenderer>();
        renderer->mesh = FacingQuad();
        auto material = std::make_shared<Material>("unlit", "test art");
        auto art = std::make_shared<Texture>(16, 16, "red art");
        art->Fill({1, 0, 0, 1});
        art->Apply();
        material->SetTexture("_MainTex", art);
        renderer->SharedMaterial(material);
    }
};

TEST_F(PrepareOnLoadPictureTest, AHiddenObjectIsSentAtTheFirstDrawAndCostsNoUploadWhenShown) {
    const Picture hidden = Render();
    EXPECT_GT(hidden.At(kWidth / 2, kHeight / 2).b, 200) << "the sky, the level being hidden";
    EXPECT_GE(GetRenderer().LastFrame().fullTextureUploads, 1) << "the hidden quad's art went up";

    Find("Level")->SetActive(true);
    const Picture shown = Render();
    const Rgb centre = shown.At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 60);
    EXPECT_EQ(GetRenderer().LastFrame().fullTextureUploads, 0);
    EXPECT_EQ(GetRenderer().LastFrame().texelsUploaded, 0);
}

}  // namespace
}  // namespace jw::test
