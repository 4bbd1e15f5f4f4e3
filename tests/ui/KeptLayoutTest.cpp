// The hit test keeps the widgets' rects from one test to the next: every way code can move, resize,
// re-anchor, hide, show, add or remove a widget between two tests, with nothing run in between, is
// hit at its new place at the next test.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/HitTargets.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {
namespace {

// On a 1920x1080 screen at scale 1:
//   Panel 760..1160 x 340..740 (no graphic), with Tile 910..1010 x 490..590 in its middle and Strip
//   along its bottom edge, 760..1160 x 340..360;
//   Box 100..300 x 100..300, with Bare inside it (an image with no RectWidget, so no place);
//   Row 660..1260 x 930..1030, a horizontal stack of A, B and C, 100 wide each from x 660;
//   Hidden (inactive) 310..410 x 490..590;
//   Late 1720..1820 x 100..200, laid out after the row's children (a test reads the fields in order).
const char* kWidgets = R"(
  {"name": "Panel", "components": [{"type": "RectWidget", "sizeDelta": [400, 400]}], "children": [
    {"name": "Tile", "components": [{"type": "RectWidget"}, {"type": "Image"}]},
    {"name": "Strip", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 0],
       "pivot": [0.5, 0], "sizeDelta": [0, 20]}, {"type": "Image"}]}]},
  {"name": "Box", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0],
     "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 200]}, {"type": "Image"}],
   "children": [{"name": "Bare", "components": [{"type": "Image"}]}]},
  {"name": "Row", "components": [{"type": "RectWidget", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
     "pivot": [0.5, 1], "anchoredPosition": [0, -50], "sizeDelta": [600, 100]},
     {"type": "HorizontalStack"}], "children": [
    {"name": "A", "components": [{"type": "RectWidget"}, {"type": "Image"}]},
    {"name": "B", "components": [{"type": "RectWidget"}, {"type": "Image"}]},
    {"name": "C", "components": [{"type": "RectWidget"}, {"type": "Image"}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "RectWidget",
     "anchoredPosition": [-600, 0]}, {"type": "Image"}]},
  {"name": "Late", "components": [{"type": "RectWidget", "anchorMin": [1, 0], "anchorMax": [1, 0],
     "pivot": [1, 0], "anchoredPosition": [-100, 100]}, {"type": "Image"}]})";

class KeptLayoutTest : public UiFixture {
  protected:
    std::vector<std::string> Hits(Vec2 at) {
        std::vector<std::string> names;
        for (Graphic* g : events_.HitTest(at)) names.push_back(g->Object()->Name());
        return names;
    }
    SceneObject* Object(const std::string& path) { return Find(path.empty() ? "Canvas" : "Canvas/" + path); }
    template <typename T = RectWidget>
    T* Widget(const std::string& path) {
        SceneObject* o = Object(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->Get<T>() : nullptr;
    }
};

struct Change {
    const char* what;
    std::function<void()> make;
    Vec2 at;                        // a point where the change puts something new, or takes it away
    std::vector<std::string> hits;  // topmost first, after the change
};

TEST_F(KeptLayoutTest, HitsAChangedWidgetAtItsNewPlaceAtTheNextTest) {
    using V = std::vector<std::string>;
    const std::vector<Change> changes = {
        {"its anchoredPosition",
         [&] {
             Widget("Panel/Tile")->anchoredPosition = {300, 0};
         },
         {1260, 540},
         V{"Tile"}},
        {"its sizeDelta",
         [&] {
             Widget("Panel/Tile")->sizeDelta = {300, 100};
         },
         {1100, 540},
         V{"Tile"}},
        {"its anchors",  // the pivot lands on the panel's top-right corner: 1110..1210 x 690..790
         [&] {
             Widget("Panel/Tile")->anchorMin = Widget("Panel/Tile")->anchorMax = {1, 1};
         },
         {1200, 780},
         V{"Tile"}},
        {"its pivot",
         [&] {
             Widget("Panel/Tile")->pivot = {0, 0};
         },
         {1050, 630},
         V{"Tile"}},
        {"a field written through the registry, as the driver does",
         [&] {
             EXPECT_TRUE(Registry::Main()
                             .SetField(*Widget("Panel/Tile"), "anchoredPosition", Value::Array{-300, 0})
                             .ok());
         },
         {660, 540},
         V{"Tile"}},
        {"its parent's anchoredPosition",
         [&] {
             Widget("Panel")->anchoredPosition = {-300, 0};
         },
         {660, 540},
         V{"Tile"}},
        {"its parent's pivot",
         [&] {
             Widget("Panel")->pivot = {0, 0};
         },
         {1150, 700},
         V{"Tile"}},
        {"its parent's sizeDelta, under stretched anchors",
         [&] {
             Widget("Panel")->sizeDelta = {800, 400};
         },
         {600, 350},
         V{"Strip"}},
        {"the canvas's scale",  // twice the scale: the tile spans 860..1060
         [&] {
             Widget<Canvas>("")->referenceResolution = {960, 540};
         },
         {1050, 540},
         V{"Tile"}},
        {"the screen's size",  // twice the screen and the scale: the tile spans 1820..2020
         [&] { Screen::Set(3840, 2160); },
         {2010, 1080},
         V{"Tile"}},
        {"a widget laid out after a group's children",  // 1520..1620 x 100..200
         [&] {
             Widget("Late")->anchoredPosition = {-300, 100};
         },
         {1570, 150},
         V{"Late"}},
        {"hidden", [&] { Object("Box")->SetActive(false); }, {200, 200}, V{}},
        {"shown", [&] { Object("Hidden")->SetActive(true); }, {360, 540}, V{"Hidden"}},
        {"raycastTarget off", [&] { Widget<Image>("Box")->raycastTarget = false; }, {200, 200}, V{}},
        {"its graphic disabled", [&] { Widget<Image>("Box")->Enabled(false); }, {200, 200}, V{}},
        {"its canvas disabled", [&] { Widget<Canvas>("")->Enabled(false); }, {200, 200}, V{}},
        {"moved under another parent",  // centred in the box: 150..250
         [&] { Object("Panel/Tile")->SetParent(Object("Box"), SceneObject::KeepWorld::No); },
         {200, 200},
         V{"Tile", "Box"}},
        {"made at run time",
         [&] {
             SceneObject* made = Object("Box")->CreateChild("Made");
             made->AddComponent<RectWidget>()->anchoredPosition = {50, 50};  // 200..300 in the box
             made->AddComponent<Image>();
         },
         {250, 250},
         V{"Made", "Box"}},
        {"given a RectWidget",
         [&] { Object("Box/Bare")->AddComponent<RectWidget>(); },
         {200, 200},
         V{"Bare", "Box"}},
        {"destroyed, at the end of the frame",
         [&] {
             Object("Box")->Destroy();
             Step();
         },
         {200, 200},
         V{}},
        {"a sibling in its group hidden", [&] { Object("Row/A")->SetActive(false); }, {700, 980}, V{"B"}},
        {"its group's spacing",  // B at 810..910
         [&] { Widget<StackLayout>("Row")->spacing = 50; },
         {900, 980},
         V{"B"}},
        {"its group's rect",
         [&] {
             Widget("Row")->anchoredPosition = {0, -150};
         },
         {700, 900},
         V{"A"}},
        {"its group disabled",  // each child by its own anchors: all three in the row's middle
         [&] { Widget<StackLayout>("Row")->Enabled(false); },
         {1000, 980},
         V{"C", "B", "A"}},
        {"its place in its group's order",  // A goes last: 860..960
         [&] {
             SceneObject* a = Object("Row/A");
             a->SetParent(Object(""), SceneObject::KeepWorld::No);
             a->SetParent(Object("Row"), SceneObject::KeepWorld::No);
         },
         {900, 980},
         V{"A"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        LoadCanvas(kWidgets);
        Screen::Set(1920, 1080);
        // The test before the change is what keeps the rects; it must see something else there.
        const std::vector<std::string> before = Hits(change.at);
        ASSERT_NE(before, change.hits) << "the row's point does not show its change";
        change.make();
        EXPECT_EQ(Hits(change.at), change.hits);
        Screen::Set(1920, 1080);
    }
}

// What the kept layout is for: a test after nothing changed lays nothing out again, and a change
// lays out again only the widget and what lies under it.
TEST_F(KeptLayoutTest, LaysOutAgainOnlyWhatChanged) {
    Scene& scene = LoadCanvas(kWidgets);
    HitTargets targets;
    targets.Refresh(scene);
    targets.Refresh(scene);
    const int grouped = 3;  // a group places its children at every test
    EXPECT_EQ(targets.LaidOutLastTime(), grouped);
    Widget("Panel")->anchoredPosition = {10, 0};
    targets.Refresh(scene);
    EXPECT_EQ(targets.LaidOutLastTime(), grouped + 3);  // the panel, its tile and its strip
    Widget("Panel/Tile")->sizeDelta = {10, 10};
    targets.Refresh(scene);
    EXPECT_EQ(targets.LaidOutLastTime(), grouped + 1);
}

}  // namespace
}  // namespace jw::test
