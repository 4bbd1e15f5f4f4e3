// Which widgets a point hits, in what order, and how the topmost one decides where a pointer goes.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {
namespace {

using HitTestTest = UiFixture;

const Vec2 kCentre{960, 540};

std::vector<std::string> Names(const std::vector<Graphic*>& hits) {
    std::vector<std::string> names;
    for (Graphic* g : hits) names.push_back(g->Object()->Name());
    return names;
}

// Two canvases with the same sortOrder (the later one wins) over one with a lower sortOrder that
// comes first in the file, and every way a graphic can be left out.
const char* kLayers = R"({"objects": [
  {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"name": "Badge", "components": [{"type": "RectWidget"}, {"type": "Image"}]}]},
  {"name": "Back", "components": [{"type": "Canvas"}], "children": [
    {"name": "Backdrop", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
       "sizeDelta": [0, 0]}, {"type": "Image"}]},
    {"name": "Play", "components": [{"type": "RectWidget", "sizeDelta": [400, 200]}, {"type": "Image"},
       {"type": "Button"}], "children": [
      {"name": "Label", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Text", "text": "Play"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectWidget"}, {"type": "Image"}]},
    {"name": "Disabled", "components": [{"type": "RectWidget"}, {"type": "Image", "enabled": false}]},
    {"name": "Decor", "components": [{"type": "RectWidget"}, {"type": "Image", "raycastTarget": false}]},
    {"name": "Unplaced", "components": [{"type": "Image"}]}]},
  {"name": "Overlay", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
    {"name": "Toast", "components": [{"type": "RectWidget"}, {"type": "Image"}]}]}
]})";

TEST_F(HitTestTest, ListsEveryRaycastTargetTopmostFirst) {
    LoadText(kLayers);
    EXPECT_EQ(Names(events_.HitTest(kCentre)),
              (std::vector<std::string>{"Toast", "Badge", "Label", "Play", "Backdrop"}));
    EXPECT_EQ(Names(events_.HitTest({10, 10})), (std::vector<std::string>{"Backdrop"}));
    // Edges are half-open: the 100x100 badge centred on the screen spans 910..1010.
    EXPECT_EQ(Names(events_.HitTest({910, 540})).front(), "Toast");
    EXPECT_EQ(Names(events_.HitTest({1010, 540})).front(), "Label");
}

TEST_F(HitTestTest, FollowsRunTimeChangesOfVisibility) {
    LoadText(kLayers);
    Find("Front/Badge")->SetActive(false);
    Get<Image>("Back/Play")->Enabled(false);
    Get<Canvas>("Overlay")->Enabled(false);
    EXPECT_EQ(Names(events_.HitTest(kCentre)), (std::vector<std::string>{"Label", "Backdrop"}));
    Find("Back/Hidden")->SetActive(true);
    EXPECT_EQ(Names(events_.HitTest(kCentre)).front(), "Hidden");
    Find("Back")->SetActive(false);
    EXPECT_TRUE(events_.HitTest(kCentre).empty());
}

// Rects moved by code between two hit tests of the same frame are hit at their new places: the
// widget's own fields, a parent's, the canvas's scale and the screen's size.
TEST_F(HitTestTest, FollowsRectsMovedByCodeAtOnce) {
    LoadCanvas(R"(
      {"name": "Panel", "components": [{"type": "RectWidget", "sizeDelta": [400, 400]}], "children": [
        {"name": "Tile", "components": [{"type": "RectWidget", "sizeDelta": [100, 100]}, {"type": "Image"}]}]})");
    auto hits = [&](Vec2 at) { return Names(events_.HitTest(at)); };
    const std::vector<std::string> tile{"Tile"}, none;
    EXPECT_EQ(hits(kCentre), tile);
    Get<RectWidget>("Canvas/Panel/Tile")->anchoredPosition = {300, 0};
    EXPECT_EQ(hits(kCentre), none);
    EXPECT_EQ(hits({1260, 540}), tile);
    Get<RectWidget>("Canvas/Panel")->anchoredPosition = {-300, 0};
    EXPECT_EQ(hits({1260, 540}), none);
    EXPECT_EQ(hits(kCentre), tile);
    EXPECT_EQ(hits({1050, 540}), none);                       // the tile spans 910..1010
    Get<Canvas>("Canvas")->referenceResolution = {960, 540};  // twice the scale: 860..1060
    EXPECT_EQ(hits({1050, 540}), tile);
    EXPECT_EQ(hits({850, 540}), none);
    Get<Canvas>("Canvas")->referenceResolution = {1920, 1080};
    Screen::Set(960, 540);  // half the screen, half the scale: 455..505 about its centre
    EXPECT_EQ(hits({480, 270}), tile);
    EXPECT_EQ(hits({450, 270}), none);
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// A see-through panel that is a raycast target still swallows the pointer: the button under it is
// not pressed, and nothing reports having taken the down.
TEST_F(HitTestTest, TransparentPanelOverAButtonBlocksIt) {
    LoadCanvas(R"(
      {"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Play", "components": [{"type": "RectWidget", "sizeDelta": [400, 200]}, {"type": "Image"},
         {"type": "Button", "onPress": [{"target": "../Probe", "call": "UiProbe.Ping"}]}]},
      {"name": "Shade", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Image", "color": [0, 0, 0, 0]}]})");
    Tap(kCentre);
    EXPECT_TRUE(UiProbe::Journal().empty());
    EXPECT_EQ(events_.PointerDown(7, kCentre), nullptr);
    events_.PointerUp(7, kCentre);
    EXPECT_TRUE(UiProbe::Journal().empty());

    Get<Image>("Canvas/Shade")->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(UiProbe::Journal(), (std::vector<std::string>{"Ping"}));
}

// A locked button takes the pointer and does nothing, so the handler under it hears nothing either.
TEST_F(HitTestTest, NonInteractableButtonStillBlocksWhatIsUnderIt) {
    LoadCanvas(R"(
      {"name": "Catcher", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}, {"type": "Image"}, {"type": "PointerProbe"}]},
      {"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Locked", "components": [{"type": "RectWidget", "sizeDelta": [400, 200]}, {"type": "Image"},
         {"type": "Button", "interactable": false,
          "onPress": [{"target": "../Probe", "call": "UiProbe.Ping"}],
          "onPointerDown": [{"target": "../Probe", "call": "UiProbe.Add", "arg": 1}]}]})");
    auto* catcher = Get<PointerProbe>("Canvas/Catcher");
    Tap(kCentre);
    EXPECT_TRUE(UiProbe::Journal().empty());
    EXPECT_TRUE(catcher->events.empty());
    Tap({100, 100});
    EXPECT_EQ(catcher->events, (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(HitTestTest, TellsLookCodeWhichFingersAreOnTheUi) {
    LoadCanvas(R"(
      {"name": "Play", "components": [{"type": "RectWidget", "sizeDelta": [400, 200]}, {"type": "Image"},
         {"type": "Button"}]})");
    Input::Main().QueueTouch(1, TouchPhase::Began, kCentre);
    Input::Main().QueueTouch(2, TouchPhase::Began, {100, 100});
    Step();
    EXPECT_TRUE(events_.IsPointerOverWidget(1));
    EXPECT_EQ(events_.WidgetUnder(1), Find("Canvas/Play"));
    EXPECT_FALSE(events_.IsPointerOverWidget(2));
    EXPECT_FALSE(events_.IsPointerOverWidget(3));  // no such finger
    // Ended fingers are still answered for in the frame they end, when look code sees them last.
    Input::Main().QueueTouch(1, TouchPhase::Ended, kCentre);
    Step();
    EXPECT_TRUE(events_.IsPointerOverWidget(1));
    Step();
    EXPECT_FALSE(events_.IsPointerOverWidget(1));
    EXPECT_EQ(EventSystem::Current(), &events_);
}

}  // namespace
}  // namespace jw::test
