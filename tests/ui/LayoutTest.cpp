// Anchor layout at the three screen shapes the game ships for: 16:9 desktop, 19.5:9 phone and 4:3
// tablet, with the default canvas blending width and height.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {
namespace {

// A HUD-like tree: a corner button, a joystick at the bottom-left, a stretched bar along the top, and
// a nested panel whose inner area stretches inside it with a badge pinned to its corner.
const char* kHud = R"(
  {"name": "Pause", "components": [{"type": "RectWidget", "anchorMin": [1, 1], "anchorMax": [1, 1],
     "pivot": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [200, 100]}]},
  {"name": "Stick", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0],
     "pivot": [0, 0], "anchoredPosition": [60, 60], "sizeDelta": [300, 300]}]},
  {"name": "Bar", "components": [{"type": "RectWidget", "anchorMin": [0, 1], "anchorMax": [1, 1],
     "pivot": [0.5, 1], "sizeDelta": [-100, 80]}]},
  {"name": "Panel", "components": [{"type": "RectWidget", "anchoredPosition": [100, 50], "sizeDelta": [800, 400]}],
   "children": [
     {"name": "Inner", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [-20, -40]}],
      "children": [
        {"name": "Badge", "components": [{"type": "RectWidget", "anchorMin": [1, 0], "anchorMax": [1, 0],
           "pivot": [1, 0], "anchoredPosition": [-10, 10], "sizeDelta": [50, 50]}]}]}]}
)";

// One screen size and the rects expected on it, in screen pixels with the origin at the
// bottom-left and y going up: the stick, anchored to [0, 0] and moved by [60, 60], sits at (60,
// 60) on desktop.
struct ScreenCase {
    int width, height;
    UiRect pause, stick, bar, panel, inner, badge;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase; without it a failing case would print as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class LayoutTest : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// The tolerance is there because the expected numbers are rounded to three decimals. EXPECT rather
// than ASSERT lets one run report each value that is off.
void ExpectRect(const UiRect& got, const UiRect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// An axis whose anchors meet takes its size from sizeDelta alone; one whose anchors are apart adds
// sizeDelta to the span between them. On desktop the bar is 1920 - 100 = 1820 wide and, with pivot
// x at 0.5, starts at 50; its top is pinned to 1080, so y is 1080 - 80 = 1000.
TEST_P(LayoutTest, AnchorsHoldAtEveryScreenShape) {
    const ScreenCase& c = GetParam();
    Screen::Set(c.width, c.height);
    LoadCanvas(kHud);
    ExpectRect(RectOf("Canvas/Pause"), c.pause, "corner button");
    ExpectRect(RectOf("Canvas/Stick"), c.stick, "joystick");
    ExpectRect(RectOf("Canvas/Bar"), c.bar, "stretched bar");
    // The panel names no anchors or pivot, so this also pins the defaults, all at the centre: on
    // desktop x is 960 + 100 - 800 / 2 = 660 and y is 540 + 50 - 400 / 2 = 390.
    ExpectRect(RectOf("Canvas/Panel"), c.panel, "panel");
    // Anchors are taken against the parent's rect, not the screen. On desktop Inner is 800 - 20 =
    // 780 wide and starts at 670; the badge then hangs from Inner's right edge, at 670 + 780 - 10
    // - 50 = 1390.
    ExpectRect(RectOf("Canvas/Panel/Inner"), c.inner, "stretched child");
    ExpectRect(RectOf("Canvas/Panel/Inner/Badge"), c.badge, "grandchild");
    // The corners stay inside the screen whatever its shape.
    const UiRect pause = RectOf("Canvas/Pause");
    EXPECT_LE(pause.Max().x, static_cast<float>(c.width));
    EXPECT_LE(pause.Max().y, static_cast<float>(c.height));
}

// Offsets and sizes are multiplied by the canvas scale, while anchors stay on the real screen
// edges. Phone: the width ratio 2340 / 1920 = 1.21875 and the height ratio 1 blend to
// sqrt(1.21875) = 1.10397, so the button's x is 2340 - (40 + 200) * 1.10397 = 2075.047.
INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(ScreenCase{1920,
                                                      1080,
                                                      {1680, 940, 200, 100},
                                                      {60, 60, 300, 300},
                                                      {50, 1000, 1820, 80},
                                                      {660, 390, 800, 400},
                                                      {670, 410, 780, 360},
                                                      {1390, 420, 50, 50}},
                                           // Phone: 19.5:9, scale 1.10397.
                                           ScreenCase{2340,
                                                      1080,
                                                      {2075.047f, 925.444f, 220.794f, 110.397f},
                                                      {66.238f, 66.238f, 331.191f, 331.191f},
                                                      {55.199f, 991.682f, 2229.603f, 88.318f},
                                                      {838.809f, 374.404f, 883.176f, 441.588f},
                                                      {849.849f, 396.484f, 861.097f, 397.429f},
                                                      {1644.707f, 407.524f, 55.199f, 55.199f}},
                                           // Tablet: 4:3, scale 0.866025.
                                           ScreenCase{1440,
                                                      1080,
                                                      {1232.154f, 958.756f, 173.205f, 86.603f},
                                                      {51.962f, 51.962f, 259.808f, 259.808f},
                                                      {43.301f, 1010.718f, 1353.397f, 69.282f},
                                                      {460.192f, 410.096f, 692.820f, 346.410f},
                                                      {468.853f, 427.417f, 675.500f, 311.769f},
                                                      {1092.391f, 436.077f, 43.301f, 43.301f}}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so a second case with the same size
                             // would need something more in its name.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

struct ScaleCase {
    int width, height;
    float match;
    float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height << " match " << c.match;
}

class CanvasScaleTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

// The expected scale is (width / 1920)^(1 - match) * (height / 1080)^match, so a match of 0
// follows the width alone and 1 the height alone.
TEST_P(CanvasScaleTest, BlendsWidthAndHeightRatiosLogarithmically) {
    const ScaleCase& c = GetParam();
    Screen::Set(c.width, c.height);
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": )" +
             std::to_string(c.match) + "}]}]}");
    EXPECT_NEAR(Get<Canvas>("Canvas")->ScaleFactor(), c.scale, 1e-4f);
}

// 1440x1080 at 0.5 tells a logarithmic blend from a plain average: sqrt(0.75 * 1) = 0.866025,
// where the average would be 0.875. The portrait row gives 0.5625 * 2.16667 = 1.21875, whose root
// is the same 1.10397 as for the phone held sideways.
INSTANTIATE_TEST_SUITE_P(Matches, CanvasScaleTest,
                         ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1}, ScaleCase{3840, 2160, 0.5f, 2},
                                           ScaleCase{2340, 1080, 0, 1.21875f}, ScaleCase{2340, 1080, 1, 1},
                                           ScaleCase{1440, 1080, 0, 0.75f},
                                           ScaleCase{1440, 1080, 0.5f, 0.866025f},
                                           ScaleCase{1080, 2340, 0.5f, 1.10397f}));

using CanvasTest = UiFixture;

TEST_F(CanvasTest, CanvasObjectCoversTheScreenAndFollowsItsSize) {
    LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "RectWidget", "anchoredPosition": [500, 500], "sizeDelta": [10, 10]}],
      "children": [{"name": "Fill", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}]}]}]})");
    // The canvas's own rect fields do not move it: a canvas is the screen.
    EXPECT_EQ(RectOf("Canvas"), (UiRect{0, 0, 1920, 1080}));
    EXPECT_EQ(RectOf("Canvas/Fill"), (UiRect{0, 0, 1920, 1080}));
    // Layout is computed when asked, so a resized window needs no relayout call.
    Screen::Set(2340, 1080);
    // The canvas scale is now 1.10397, but a sizeDelta of zero leaves nothing to scale, so the
    // exact comparison still holds.
    EXPECT_EQ(RectOf("Canvas/Fill"), (UiRect{0, 0, 2340, 1080}));
}

// The kept width is the 1920 that the fixture's SetUp put there, and the log must quote the
// refused call with its arguments.
TEST_F(CanvasTest, BadScreenSizeIsRefusedAndKept) {
    Screen::Set(0, 1080);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_TRUE(Log::Contains("Screen::Set(0, 1080)"));
}

// Containers place their children themselves: stacks one after another with spacing and padding, the
// block aligned in the free room; grids in rows of cells. Inactive children take no room.
const char* kContainers = R"(
  {"name": "Row", "components": [{"type": "RectWidget", "sizeDelta": [600, 100]},
     {"type": "HorizontalStack", "spacing": 20, "padding": [10, 10, 10, 10], "childAlignment": "Left"}],
   "children": [
     {"name": "A", "components": [{"type": "RectWidget", "sizeDelta": [100, 50], "anchoredPosition": [999, 999]}]},
     {"name": "B", "components": [{"type": "RectWidget", "sizeDelta": [200, 80]}]},
     {"name": "Hidden", "active": false, "components": [{"type": "RectWidget", "sizeDelta": [500, 50]}]},
     {"name": "C", "components": [{"type": "RectWidget", "sizeDelta": [50, 50]}]}]},
  {"name": "Column", "components": [{"type": "RectWidget", "sizeDelta": [300, 400]},
     {"type": "VerticalStack", "spacing": 10, "childAlignment": "Top"}],
   "children": [
     {"name": "A", "components": [{"type": "RectWidget", "sizeDelta": [200, 100]}]},
     {"name": "B", "components": [{"type": "RectWidget", "sizeDelta": [100, 50]}]}]},
  {"name": "Corner", "components": [{"type": "RectWidget", "sizeDelta": [300, 400]},
     {"type": "VerticalStack", "spacing": 10, "childAlignment": "BottomRight"}],
   "children": [
     {"name": "A", "components": [{"type": "RectWidget", "sizeDelta": [200, 100]}]},
     {"name": "B", "components": [{"type": "RectWidget", "sizeDelta": [100, 50]}]}]},
  {"name": "Grid", "components": [{"type": "RectWidget", "sizeDelta": [400, 300]},
     {"type": "GridLayout", "cellSize": [100, 100], "spacing": [10, 10]}],
   "children": [{"name": "0", "components": [{"type": "RectWidget"}]},
                {"name": "1", "components": [{"type": "RectWidget"}]},
                {"name": "2", "components": [{"type": "RectWidget"}]},
                {"name": "3", "components": [{"type": "RectWidget"}]},
                {"name": "4", "components": [{"type": "RectWidget"}]}]}
)";

// Row is 600x100 in the middle of the screen, so it starts at x 660. With 10 of padding A lands at
// 670, B at 670 + 100 + 20 = 790 and C at 790 + 200 + 20 = 1010. Hidden adds neither width nor
// spacing, and A's own anchoredPosition is ignored.
TEST_F(CanvasTest, ContainersPlaceTheirChildrenAtEveryScale) {
    // Corner's bottom edge is at 340: B sits there and A above it at 340 + 50 + 10 = 400, so the
    // block moves as a whole and keeps its top-down order. Grid is 400 wide and fits three cells a
    // row, so child 4 is second in the second row: x 760 + 110 = 870, y 590 - 110 = 480.
    const std::vector<std::pair<const char*, UiRect>> rows = {
        {"Canvas/Row/A", {670, 515, 100, 50}},     {"Canvas/Row/B", {790, 500, 200, 80}},
        {"Canvas/Row/C", {1010, 515, 50, 50}},     {"Canvas/Column/A", {860, 640, 200, 100}},
        {"Canvas/Column/B", {910, 580, 100, 50}},  {"Canvas/Corner/A", {910, 400, 200, 100}},
        {"Canvas/Corner/B", {1010, 340, 100, 50}}, {"Canvas/Grid/0", {760, 590, 100, 100}},
        {"Canvas/Grid/2", {980, 590, 100, 100}},   {"Canvas/Grid/4", {870, 480, 100, 100}},
    };
    // Twice the reference size gives a canvas scale of 2, so positions, sizes, spacing and padding
    // must all double.
    for (const int scale : {1, 2}) {
        Screen::Set(1920 * scale, 1080 * scale);
        LoadCanvas(kContainers);
        for (const auto& [path, want] : rows) {
            SCOPED_TRACE(::testing::Message() << path << " at scale " << scale);
            const float s = static_cast<float>(scale);
            ExpectRect(RectOf(path), UiRect{want.x * s, want.y * s, want.width * s, want.height * s}, path);
        }
    }
    // Showing a hidden child makes room for it at once; nothing needs a relayout call.
    Screen::Set(1920, 1080);
    LoadCanvas(kContainers);
    // Hidden takes the third place, at 1010, and C moves to 1010 + 500 + 20 = 1530. That is past
    // the row's right edge at 1260: the stack neither shrinks nor wraps children that do not fit.
    Find("Canvas/Row/Hidden")->SetActive(true);
    ExpectRect(RectOf("Canvas/Row/Hidden"), {1010, 515, 500, 50}, "shown");
    ExpectRect(RectOf("Canvas/Row/C"), {1530, 515, 50, 50}, "moved along");
}

// Runs the whole path from a queued touch to the operation a button names. Target paths start at
// the button's own object: three steps up pass Menu and Canvas to the top of the scene, where
// Probe is.
TEST_F(CanvasTest, ATapLandsOnAButtonWhereItsStackPutsIt) {
    LoadText(R"({"objects": [{"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Menu", "components": [{"type": "RectWidget", "sizeDelta": [400, 600]},
           {"type": "VerticalStack", "spacing": 40, "childAlignment": "Top"}],
         "children": [
           {"name": "Play", "components": [{"type": "RectWidget", "sizeDelta": [300, 120]}, {"type": "Image"},
              {"type": "Button", "onPress": [{"target": "../../../Probe", "call": "UiProbe.Ping"}]}]},
           {"name": "Shop", "components": [{"type": "RectWidget", "sizeDelta": [300, 120]}, {"type": "Image"},
              {"type": "Button", "onPress": [{"target": "../../../Probe", "call": "UiProbe.Add", "arg": 5}]}]}]}]}]})");
    UiProbe::Journal().clear();
    // Play: 810..1110 wide, 720..840 high; Shop 160 px lower.
    Tap({960, 600});
    // The whole journal is compared, so a tap that reached the wrong button or fired twice would
    // fail too.
    EXPECT_EQ(UiProbe::Journal(), (std::vector<std::string>{"Add 5"}));
    Tap({960, 780});
    EXPECT_EQ(UiProbe::Journal(), (std::vector<std::string>{"Add 5", "Ping"}));
}

}  // namespace
}  // namespace jw::test
