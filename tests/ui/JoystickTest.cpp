// The on-screen stick: values from drags, the unit-circle clamp, the dead zone, recentring, the handle
// and the keyboard stand-in.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/JoystickWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {
namespace {

// A 200x200 stick with its centre at (200, 200) on a 1920x1080 screen: half its size is 100 pixels.
std::string StickScene(float handleRange = 1, float deadZone = 0) {
    // The two numbers are spliced into the JSON as text. The handle is no raycast target, so a
    // finger landing on it reaches the stick's own image underneath.
    return R"(
      {"name": "Stick", "components": [{"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0],
         "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 200]}, {"type": "Image"},
         {"type": "JoystickWidget", "handle": "Handle", "handleRange": )" +
           std::to_string(handleRange) + R"(, "deadZone": )" + std::to_string(deadZone) + R"(}],
       "children": [{"name": "Handle", "components": [{"type": "RectWidget", "sizeDelta": [80, 80]},
         {"type": "Image", "raycastTarget": false}]}]})";
}

const Vec2 kCentre{200, 200};

// One drag and the value it must give. Outside the dead zone that is (to - kCentre) / (100 *
// handleRange), shortened to length 1 if longer.
struct DragCase {
    const char* name;
    float handleRange;
    float deadZone;
    Vec2 to;
    Vec2 value;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickDragTest : public UiFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, ValueFollowsTheDragAndRecentresOnRelease) {
    const DragCase& c = GetParam();
    LoadCanvas(StickScene(c.handleRange, c.deadZone));
    auto* stick = Get<JoystickWidget>("Canvas/Stick");
    // The finger goes down one pixel off the centre on purpose: values are measured from the
    // stick's centre, not from the touch. HalfRight would otherwise give 0.49 instead of 0.5.
    Input::Main().QueueTouch(4, TouchPhase::Began, kCentre + Vec2(1, 0));
    Step();
    Input::Main().QueueTouch(4, TouchPhase::Moved, c.to);
    Step();
    EXPECT_NEAR(stick->Value().x, c.value.x, 1e-4f);
    EXPECT_NEAR(stick->Value().y, c.value.y, 1e-4f);
    EXPECT_LE(glm::length(stick->Value()), 1.0f + 1e-5f);
    Input::Main().QueueTouch(4, TouchPhase::Ended, c.to);
    Step();
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
    EXPECT_FALSE(stick->IsDragging());
}

// The corner drag gives (1, 1), of length 1.414, and is scaled back to 0.70711 on both axes.
// LongerRange divides 100 pixels by 200. (20, 10) has length 0.224, under the dead zone of 0.3,
// and gives zero. Past the dead zone the value is not stretched anew: 40 pixels stay 0.4.
INSTANTIATE_TEST_SUITE_P(
    Drags, JoystickDragTest,
    ::testing::Values(DragCase{"HalfRight", 1, 0, {250, 200}, {0.5f, 0}},
                      DragCase{"HalfDown", 1, 0, {200, 150}, {0, -0.5f}},
                      DragCase{"CornerClampedToCircle", 1, 0, {300, 300}, {0.70711f, 0.70711f}},
                      DragCase{"FarOutsideClamped", 1, 0, {600, 200}, {1, 0}},
                      DragCase{"LongerRange", 2, 0, {300, 200}, {0.5f, 0}},
                      DragCase{"InsideDeadZone", 1, 0.3f, {220, 210}, {0, 0}},
                      DragCase{"PastDeadZone", 1, 0.3f, {240, 200}, {0.4f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

using JoystickTest = UiFixture;

// The 200 unit stick is about 220.8 screen pixels wide here. A quarter of that is half the way to
// its edge, so the value is 0.5 and the handle's offset 0.5 * 100 = 50 reference pixels, about
// 55.2 on the screen. Writing screen pixels into anchoredPosition would fail here.
TEST_F(JoystickTest, HandleFollowsInReferencePixelsAndReturnsToRest) {
    Screen::Set(2340, 1080);  // scale 1.10397: the handle's offset is in reference pixels
    LoadCanvas(StickScene());
    auto* stick = Get<JoystickWidget>("Canvas/Stick");
    auto* handle = Get<RectWidget>("Canvas/Stick/Handle");
    const UiRect r = RectOf("Canvas/Stick");
    // Pointer calls go straight to the event system, past the input queue, and take effect without
    // a Step().
    events_.PointerDown(1, r.Center());
    events_.PointerDrag(1, r.Center() + Vec2(r.width * 0.25f, 0));
    EXPECT_NEAR(stick->Value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(handle->anchoredPosition.x, 50, 1e-3f);
    EXPECT_NEAR(RectOf("Canvas/Stick/Handle").Center().x, r.Center().x + r.width * 0.25f, 1e-3f);
    events_.PointerUp(1, r.Center());
    EXPECT_EQ(handle->anchoredPosition, Vec2(0, 0));
}

// The stick belongs to finger 1 until that finger lifts. Finger 2's drag to (150, 200) would read
// -0.5 if it steered, and its release must not end the drag.
TEST_F(JoystickTest, OnlyTheFirstFingerSteers) {
    LoadCanvas(StickScene());
    auto* stick = Get<JoystickWidget>("Canvas/Stick");
    events_.PointerDown(1, {250, 200});
    events_.PointerDown(2, {200, 300});
    events_.PointerDrag(2, {150, 200});
    EXPECT_NEAR(stick->Value().x, 0.5f, 1e-4f);
    events_.PointerUp(2, {150, 200});
    EXPECT_TRUE(stick->IsDragging());
    events_.PointerUp(1, {250, 200});
    EXPECT_FALSE(stick->IsDragging());
}

// The down at (900, 900) is outside the stick, and that decides it: sliding over the stick later
// does not take hold, or the value would be 0.5.
TEST_F(JoystickTest, FingerThatStartedElsewhereNeverSteers) {
    LoadCanvas(StickScene());
    events_.PointerDown(1, {900, 900});
    events_.PointerDrag(1, {250, 200});
    EXPECT_EQ(Get<JoystickWidget>("Canvas/Stick")->Value(), Vec2(0, 0));
}

// The keyboard value is kept beneath a drag: a finger hides it, and the release brings it back
// without another call. It lasts until the caller sets zero. The handle shows it too, full up
// being 100 reference pixels.
TEST_F(JoystickTest, KeyboardValueStandsInWhileNoFingerDrags) {
    LoadCanvas(StickScene());
    auto* stick = Get<JoystickWidget>("Canvas/Stick");
    stick->SetKeyboardValue({0, 1});
    EXPECT_EQ(stick->Value(), Vec2(0, 1));
    EXPECT_EQ(Get<RectWidget>("Canvas/Stick/Handle")->anchoredPosition, Vec2(0, 100));
    events_.PointerDown(1, {250, 200});
    EXPECT_NEAR(stick->Value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick->Value().y, 0, 1e-4f);
    events_.PointerUp(1, {250, 200});
    EXPECT_EQ(stick->Value(), Vec2(0, 1));
    stick->SetKeyboardValue({0, 0});
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
}

// Hiding zeroes the value at once, without a Step(). Showing the stick again does not give it the
// finger back, else the last drag would read 1.
TEST_F(JoystickTest, HidingTheStickMidDragRecentresIt) {
    LoadCanvas(StickScene());
    auto* stick = Get<JoystickWidget>("Canvas/Stick");
    events_.PointerDown(1, {250, 200});
    Find("Canvas/Stick")->SetActive(false);
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
    Find("Canvas/Stick")->SetActive(true);
    events_.PointerDrag(1, {300, 200});  // the hidden stick let go of this finger
    EXPECT_EQ(stick->Value(), Vec2(0, 0));
}

}  // namespace
}  // namespace jw::test
