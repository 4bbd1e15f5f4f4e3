// The renderer's count of fragments shaded per stage (world, stretch of a scaled scene, UI), which the
// frame budget benchmark reports: each stage's count lands in its own field, and only while counting.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "PictureFixture.hpp"

namespace jw::test {
namespace {

// A camera that sees nothing but sky, and a green 600 x 600 block in a 1920 x 1080 layout.
const char* kScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Block", "components": [
      {"type": "RectWidget", "sizeDelta": [600, 600]},
      {"type": "Image", "color": [0, 1, 0, 1]}]}]}
]})";

class FragmentCountPictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"))
            GTEST_SKIP() << "this OpenGL has no pipeline statistics query";
        LoadText(kScene);
    }
};

TEST_F(FragmentCountPictureTest, EachStageIsCountedApartOnlyWhileCounting) {
    const double frame = double{kWidth} * kHeight;
    const double block = (600.0 * kHeight / 1080) * (600.0 * kHeight / 1080);
    struct Case {
        const char* what;
        float scale;
        double stretch;
    };
    for (const Case& c : {Case{"full scale", 1.0f, 0.0}, Case{"half scale", 0.5f, frame}}) {
        SCOPED_TRACE(c.what);
        GetRenderer().RenderScale(c.scale);
        ASSERT_TRUE(GetRenderer().CountFragments(true));
        (void)Render();
        const RenderStats& counted = GetRenderer().LastFrame();
        EXPECT_EQ(counted.fragmentsWorld, 0) << "the sky is a clear, not a draw";
        EXPECT_NEAR(static_cast<double>(counted.fragmentsStretch), c.stretch, 0.02 * frame);
        EXPECT_NEAR(static_cast<double>(counted.fragmentsUi), block, 0.05 * block);
        GetRenderer().CountFragments(false);
        (void)Render();
        EXPECT_EQ(GetRenderer().LastFrame().fragmentsUi, -1);
        EXPECT_EQ(GetRenderer().LastFrame().fragmentsWorld, -1);
    }
}

}  // namespace
}  // namespace jw::test
