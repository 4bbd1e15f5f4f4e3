// Widgets as scene files write them: every field by its name, enumerations checked, and rich text
// markup split into styled runs and stripped for what the player reads.
#include <gmock/gmock.h>

#include "UiFixture.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/JoystickWidget.hpp"
#include "platform/ui/RawImage.hpp"
#include "platform/ui/RichText.hpp"

namespace jw::test {
namespace {

using WidgetFieldsTest = UiFixture;

TEST_F(WidgetFieldsTest, SceneSetsEveryWidgetField) {
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas",
        "referenceResolution": [1280, 720], "matchWidthOrHeight": 1, "sortOrder": 3}], "children": [
      {"name": "Bar", "components": [{"type": "RectWidget", "pivot": [0, 1]},
        {"type": "Image", "color": [1, 0, 0, 0.5], "raycastTarget": false, "sprite": null, "fillAmount": 0.25,
         "fillMethod": 2, "fillOrigin": 1, "preserveAspect": true}]},
      {"name": "Preview", "components": [{"type": "RawImage", "uvRect": [0, 0.5, 1, 0.5]}]},
      {"name": "Score", "components": [{"type": "RichText", "text": "<b>9</b>", "fontSize": 40, "alignment": 4}]},
      {"name": "Go", "components": [{"type": "Image"}, {"type": "Button", "interactable": false,
         "targetGraphic": "../Bar"}]},
      {"name": "Stick", "components": [{"type": "RectWidget"},
         {"type": "JoystickWidget", "handleRange": 1.5, "deadZone": 0.1}]}]}]})");
    auto* canvas = Get<Canvas>("Canvas");
    EXPECT_EQ(canvas->referenceResolution, Vec2(1280, 720));
    EXPECT_EQ(canvas->sortOrder, 3);
    // The height ratio, which a match of 1 follows, is 1080 / 720 = 1.5. The width ratio 1920 /
    // 1280 is the same, so this line depends on the reference resolution and not on the match.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    auto* bar = Get<Image>("Canvas/Bar");
    EXPECT_EQ(bar->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(bar->raycastTarget);
    EXPECT_EQ(bar->fillMethod, FillMethod::Radial360);
    EXPECT_EQ(bar->fillOrigin, 1);
    EXPECT_TRUE(bar->preserveAspect);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.25f);
    EXPECT_EQ(Get<RawImage>("Canvas/Preview")->uvRect, Vec4(0, 0.5f, 1, 0.5f));
    auto* score = Get<RichText>("Canvas/Score");
    EXPECT_EQ(score->alignment, TextAlignment::Center);
    EXPECT_EQ(score->fontSize, 40);
    // Found as a Text, as the driver looks for text.
    EXPECT_EQ(Find("Canvas/Score")->GetByTypeName("Text"), score);
    // Called through the base class, the result still has its tags stripped, so code that only
    // knows Text reads what the player reads.
    EXPECT_EQ(static_cast<Text*>(score)->PlainText(), "9");
    auto* go = Get<Button>("Canvas/Go");
    // The path starts at the button's own object: up from Go to Canvas, then down to Bar.
    EXPECT_EQ(go->TargetGraphic(), bar);
    EXPECT_FALSE(go->IsPressed());
    EXPECT_FLOAT_EQ(Get<JoystickWidget>("Canvas/Stick")->handleRange, 1.5f);
}

TEST_F(WidgetFieldsTest, EnumerationsReadByNameAndRefuseWhatTheyDoNotName) {
    LoadCanvas(R"({"name": "Bar", "components": [{"type": "Image", "fillMethod": "Vertical"}]},
                  {"name": "Old", "components": [{"type": "Image", "fillMethod": 2}]},
                  {"name": "T", "components": [{"type": "Text", "alignment": "BottomRight"}]})");
    EXPECT_EQ(Get<Image>("Canvas/Bar")->fillMethod, FillMethod::Vertical);
    EXPECT_EQ(Get<Image>("Canvas/Old")->fillMethod, FillMethod::Radial360) << "a saved number still reads";
    EXPECT_EQ(Get<Text>("Canvas/T")->alignment, TextAlignment::BottomRight);
    EXPECT_EQ(Registry::Main().GetField(*Get<Text>("Canvas/T"), "alignment").value(), Value("BottomRight"))
        << "written back by name";

    // The driver's help lists what a field takes.
    const Value help = Registry::Main().Describe(*Registry::Main().Find("Image"));
    // Flattens the two fields' descriptions into one string of key=value pairs. Values that are
    // not strings appear as the name of their kind, so a numeric limit reads min=number whatever
    // its value.
    std::string listed;
    for (const Value& f : help.Find("fields")->AsArray())
        if (f.Find("name")->AsString() == "fillAmount" || f.Find("name")->AsString() == "fillMethod")
            for (const auto& [key, value] : f.AsMap())
                listed += key + "=" +
                          (value.GetKind() == Value::Kind::String ? value.AsString() : value.KindName()) +
                          " ";
    // The expected text spans three keys, so it also depends on the order in which the description
    // lists them.
    EXPECT_THAT(listed, ::testing::HasSubstr("min=number max=number doc=how much of the image shows"))
        << listed;
    EXPECT_THAT(listed, ::testing::HasSubstr("names=array")) << listed;

    struct Bad {
        const char* component;
        const char* reason;
    };
    // The rows cover an unknown name, a name in the wrong case, the first number past the end, a
    // negative number and a value that is neither name nor number. Limits are inclusive:
    // fillMethod takes 0 to 2, so 3 is refused.
    const std::vector<Bad> rows = {
        {R"({"type": "Image", "fillMethod": "Diagonal"})", R"(unknown name "Diagonal")"},
        {R"({"type": "Image", "fillMethod": "vertical"})", R"(unknown name "vertical")"},
        {R"({"type": "Image", "fillMethod": 3})", "3 is not a value from 0 to 2"},
        {R"({"type": "Text", "alignment": -1})", "-1 is not a value from 0 to 8"},
        {R"({"type": "Text", "alignment": true})", "expected a name"},
    };
    for (const Bad& row : rows) {
        SCOPED_TRACE(row.component);
        const std::string error =
            LoadError(std::string(R"({"objects": [{"name": "W", "components": [)") + row.component + "]}]}");
        // The message must lead to the spot: the file, then the path to the first component of the
        // first object.
        EXPECT_THAT(error, ::testing::HasSubstr("test.json: /objects/0/components/0/"));
        EXPECT_THAT(error, ::testing::HasSubstr(row.reason));
        // Rows mix two enumerations, so either list of names will do: TopLeft comes from the text
        // alignments, Horizontal from the fill methods.
        EXPECT_THAT(error, ::testing::AnyOf(::testing::HasSubstr("\"TopLeft\""),
                                            ::testing::HasSubstr("\"Horizontal\"")))
            << "the names it could be";
    }
}

struct MarkupCase {
    const char* text;
    const char* plain;
};

// Shows the markup itself in a failure; by default the struct would print as bytes, which here are
// just two pointers.
void PrintTo(const MarkupCase& c, std::ostream* os) {
    *os << c.text;
}

class RichTextPlainTest : public UiFixture, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(RichTextPlainTest, PlainTextIsWhatThePlayerReads) {
    RichText t;
    t.text = GetParam().text;
    EXPECT_EQ(t.PlainText(), GetParam().plain);
}

// A tag is stripped only if it is known and its value can be used; otherwise it stays as text, as
// with the i tag, color=red or a size of 0. Closing b and color tags vanish even when nothing is
// open, which is why the color=red row keeps its opening tag but loses the closing one.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextPlainTest,
    ::testing::Values(MarkupCase{"plain", "plain"}, MarkupCase{"<color=#ff8800>Gold</color> x2", "Gold x2"},
                      MarkupCase{"<b>Level <size=60>3</size></b>", "Level 3"},
                      MarkupCase{"<color=#ff880080>half</color>", "half"},
                      MarkupCase{"1 < 2 > 0", "1 < 2 > 0"}, MarkupCase{"<i>x</i>", "<i>x</i>"},
                      MarkupCase{"<color=red>x</color>", "<color=red>x"},
                      MarkupCase{"<size=0>x<size=abc>", "<size=0>x<size=abc>"},
                      MarkupCase{"</b>stray</color>", "stray"}, MarkupCase{"open <b", "open <b"}));

// A closing tag brings back the style from before its opening tag: d is white and not bold again,
// and its size of 30 replaces the 20 rather than adding to it. The two closing tags in a row after
// c leave no empty span between c and d.
TEST_F(WidgetFieldsTest, RichTextSpansCarryTheirStyle) {
    RichText t;
    t.color = Color::White();
    t.fontSize = 20;
    t.text = "a<color=#ff0000>b<b>c</b></color><size=30>d</size>";
    const Color red{1, 0, 0, 1};
    EXPECT_EQ(t.Spans(), (std::vector<TextSpan>{{"a", Color::White(), false, 20},
                                                {"b", red, false, 20},
                                                {"c", red, true, 20},
                                                {"d", Color::White(), false, 30}}));
}

}  // namespace
}  // namespace jw::test
