// The UI as drawn: which part of an image each fill method leaves showing, the looks a button's
// graphic takes when it is pressed or cannot be pressed, and a label with malformed text.
#include <gtest/gtest.h>

#include "PictureFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

// A green 600 x 600 block in the middle of a 1920 x 1080 layout; no camera, so behind it is the sky.
const char* kScene = R"({"objects": [
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [
      {"type": "RectWidget", "sizeDelta": [600, 600]},
      {"type": "Image", "color": [0, 1, 0, 1]},
      {"type": "Button"}]}]}
]})";

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    std::vector<Vec2> filled;  // points as fractions of the rect
    std::vector<Vec2> empty;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class UiPictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        LoadText(kScene);
        image_ = Find("Hud/Bar")->Get<Image>();
        rect_ = Find("Hud/Bar")->Get<RectWidget>()->ScreenRect();
    }
    Vec2 At(Vec2 fraction) const { return rect_.Min() + rect_.Size() * fraction; }
    static bool IsGreen(Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }

    Image* image_ = nullptr;
    UiRect rect_;
};

class FillPictureTest : public UiPictureTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillPictureTest, FillLeavesShowingOnlyItsPart) {
    const FillCase& c = GetParam();
    image_->fillMethod = c.method;
    image_->fillOrigin = c.origin;
    image_->fillAmount = c.amount;
    const Picture picture = Render();
    for (Vec2 f : c.filled) EXPECT_TRUE(IsGreen(picture.At(At(f)))) << "filled at " << f.x << ", " << f.y;
    for (Vec2 f : c.empty) EXPECT_FALSE(IsGreen(picture.At(At(f)))) << "empty at " << f.x << ", " << f.y;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, FillPictureTest,
    ::testing::Values(
        FillCase{"full",
                 FillMethod::Horizontal,
                 0,
                 1.0f,
                 {{0.05f, 0.05f}, {0.95f, 0.95f}},
                 {{-0.05f, 0.5f}, {1.05f, 0.5f}}},
        FillCase{"none", FillMethod::Horizontal, 0, 0.0f, {}, {{0.5f, 0.5f}, {0.05f, 0.05f}}},
        FillCase{"from_left", FillMethod::Horizontal, 0, 0.5f, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
        FillCase{"from_right", FillMethod::Horizontal, 1, 0.5f, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
        FillCase{"from_bottom", FillMethod::Vertical, 0, 0.3f, {{0.5f, 0.15f}}, {{0.5f, 0.5f}}},
        FillCase{"from_top", FillMethod::Vertical, 1, 0.3f, {{0.5f, 0.85f}}, {{0.5f, 0.5f}}},
        FillCase{"radial_quarter_from_top",
                 FillMethod::Radial360,
                 2,
                 0.25f,
                 {{0.75f, 0.75f}},
                 {{0.25f, 0.75f}, {0.75f, 0.25f}, {0.25f, 0.25f}}},
        FillCase{"radial_half_from_bottom",
                 FillMethod::Radial360,
                 0,
                 0.5f,
                 {{0.25f, 0.5f}, {0.25f, 0.9f}},
                 {{0.75f, 0.5f}, {0.75f, 0.1f}}},
        FillCase{"radial_three_quarters_from_bottom",
                 FillMethod::Radial360,
                 0,
                 0.75f,
                 {{0.25f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
                 {{0.75f, 0.25f}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(UiPictureTest, ButtonGraphicDarkensWhilePressedAndGreysOutWhenNotInteractable) {
    const Vec2 centre = At({0.5f, 0.5f});
    const Rgb normal = Render().At(centre);
    auto* button = Find("Hud/Bar")->Get<Button>();
    PointerEvent press{1, centre, {0, 0}, Find("Hud/Bar")};
    button->OnPointerDown(press);
    const Rgb pressed = Render().At(centre);
    button->OnPointerUp(press);
    button->interactable = false;
    const Rgb disabled = Render().At(centre);

    EXPECT_TRUE(IsGreen(normal));
    EXPECT_LT(pressed.g, normal.g - 40) << "pressed: darker";
    EXPECT_LT(pressed.r + pressed.b, 60) << "pressed: still green";
    EXPECT_LT(disabled.g - disabled.r, (normal.g - normal.r) / 2) << "not interactable: drained of colour";
}

// A label whose bytes are not UTF-8 (here an overlong '/' and a UTF-16 surrogate) shows one
// replacement mark per bad byte, drawn exactly as the replacement character itself is.
TEST_F(UiPictureTest, AMalformedLabelShowsReplacementMarks) {
    if (IsSkipped()) return;
    SceneObject* label = CurrentScene().CreateObject("Label", Find("Hud"));
    label->AddComponent<RectWidget>()->sizeDelta = {800, 200};
    Text* text = label->AddComponent<Text>();
    text->fontSize = 120;
    const auto drawn = [&](const char* bytes) {
        text->text = bytes;
        return Render().rgba;
    };
    const std::vector<uint8_t> malformed = drawn("x\xC0\xAFx\xED\xA0\x80");
    // Loosely decoded, the first pair would be a '/'.
    EXPECT_EQ(malformed, drawn("x\xEF\xBF\xBD\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"))
        << "one mark per bad byte";
}

}  // namespace
}  // namespace jw::test
