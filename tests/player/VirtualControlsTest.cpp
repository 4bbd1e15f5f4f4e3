// The HUD's own drag widgets: the joystick mapping its rectangle onto -1..1 from the lower-left
// pivot, and the touch area measuring finger movement per physics step.
#include <gtest/gtest.h>

#include "PlayerFixture.hpp"
#include "platform/ui/Screen.hpp"
#include "player/VirtualJoystick.hpp"
#include "player/VirtualTouch.hpp"

namespace jw::test {
namespace {

// A 400x200 joystick with its pivot (and lower-left corner) at (100, 100), and a touch area filling
// the right half of the screen.
constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Stick", "components": [
    {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
     "anchoredPosition": [100, 100], "sizeDelta": [400, 200]}, {"type": "Image"}, {"type": "VirtualJoystick"}]},
  {"name": "Area", "components": [
    {"type": "RectWidget", "anchorMin": [0.5, 0], "anchorMax": [1, 1]}, {"type": "Image"},
    {"type": "VirtualTouch"}]}]}]})";

// `at` is the screen point the pointer is dragged to and `value` the stick reading expected there.
struct StickCase {
    const char* name;
    Vec2 at;
    Vec2 value;
};

void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

class VirtualJoystickTest : public PlayerFixture, public ::testing::WithParamInterface<StickCase> {};

// A point is first scaled to -1..1 on each axis by its place in the rectangle, then shortened to
// length 1 if it is longer.
TEST_P(VirtualJoystickTest, MapsTheRectangleOntoTheUnitSquareKeptInsideTheCircle) {
    const StickCase& c = GetParam();
    LoadText(kScene);
    auto* stick = Get<VirtualJoystick>("Canvas/Stick");
    ASSERT_EQ(VirtualJoystick::Instance(), stick);
    // The scene text names no transform for the joystick, so it must have picked up the RectWidget
    // of its own object.
    ASSERT_EQ(stick->joystickTransform.Get(), Get<RectWidget>("Canvas/Stick"));
    // The press lands on the centre, (100 + 400/2, 100 + 200/2), which reads as zero. What is
    // checked afterwards therefore comes from the drag.
    events_.PointerDown(3, {300, 200});
    events_.PointerDrag(3, c.at);
    EXPECT_NEAR(stick->GetInput().x, c.value.x, 1e-4f);
    EXPECT_NEAR(stick->GetInput().y, c.value.y, 1e-4f);
    events_.PointerUp(3, c.at);
    EXPECT_EQ(stick->GetInput(), Vec2(0, 0));
}

// HalfwayUp: (250 - 100) / 200 = 0.75 of the height, and 0.75 * 2 - 1 = 0.5. TopRightCorner maps
// to (1, 1), whose length 1.414 is cut to 1, leaving 0.70711 on each axis. FarAbove reaches 7 on y
// before the cut and 1 after it.
INSTANTIATE_TEST_SUITE_P(Drags, VirtualJoystickTest,
                         ::testing::Values(StickCase{"Centre", {300, 200}, {0, 0}},
                                           StickCase{"TopRightCorner", {500, 300}, {0.70711f, 0.70711f}},
                                           StickCase{"LowerLeftCorner", {100, 100}, {-0.70711f, -0.70711f}},
                                           StickCase{"RightEdgeMiddle", {500, 200}, {1, 0}},
                                           StickCase{"HalfwayUp", {300, 250}, {0, 0.5f}},
                                           // Past the rectangle the pointer still steers, at length 1.
                                           StickCase{"FarAbove", {300, 900}, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerFixture, VirtualJoystickMapsTheSameOnAWiderScreen) {
    Screen::Set(2340, 1080);
    LoadText(kScene);
    auto* stick = Get<VirtualJoystick>("Canvas/Stick");
    auto* rect = Get<RectWidget>("Canvas/Stick");
    // The pointer positions come from the laid-out rectangle and not from the scene's numbers, so
    // the test holds whatever scale the canvas applies at this screen size.
    const UiRect r = rect->ScreenRect();
    events_.PointerDown(1, r.Center());
    // Three quarters of the width gives 0.75 * 2 - 1 = 0.5, and half the height gives 0.
    events_.PointerDrag(1, r.Min() + Vec2(r.width * 0.75f, r.height * 0.5f));
    EXPECT_NEAR(stick->GetInput().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick->GetInput().y, 0, 1e-4f);
}

TEST_F(PlayerFixture, VirtualJoystickWithoutAreaKeepsItsValue) {
    LoadText(kScene);
    auto* stick = Get<VirtualJoystick>("Canvas/Stick");
    events_.PointerDown(1, {450, 200});
    // A press alone already sets the value: (450 - 100) / 400 = 0.875, which maps to 0.75.
    ASSERT_NEAR(stick->GetInput().x, 0.75f, 1e-4f);
    // Both anchors sit at the same point, so the width is the size delta itself and becomes 0.
    // Scaling by it would divide by zero, and the joystick has to keep its last value instead.
    Get<RectWidget>("Canvas/Stick")->sizeDelta = {0, 200};
    PointerEvent e;
    e.position = {100, 100};
    // The handler is called directly, so the result does not depend on whether the event system
    // would still find a rectangle without area.
    stick->OnDrag(e);
    EXPECT_NEAR(stick->GetInput().x, 0.75f, 1e-4f);
}

// Fingers are queued with Finger() and take effect in the next Frame(), so each change of a touch
// is followed by one frame before the area is read.
class VirtualTouchTest : public PlayerFixture {
  protected:
    VirtualTouch& Load() {
        LoadText(kScene);
        return *Get<VirtualTouch>("Canvas/Area");
    }
    // Physics steps of 0.02 s line up with frames of 0.02 s: one step per frame.
    void Frame() { Step(1, 0.02); }
};

TEST_F(VirtualTouchTest, MeasuresTheFingersMovementTimesSpeedTimesTheStep) {
    VirtualTouch& area = Load();
    Finger(0, TouchPhase::Began, {1400, 500});
    Frame();
    EXPECT_TRUE(area.m_Pressed);
    EXPECT_EQ(area.pointerId, 0);
    Finger(0, TouchPhase::Moved, {1410, 500});
    Frame();
    // 10 pixels times the speed 5.6 times the 0.02 s step make 1.12.
    EXPECT_NEAR(area.GetTouchDelta().x, 10 * 5.6f * 0.02f, 1e-5f);
    EXPECT_NEAR(area.GetTouchDelta().y, 0, 1e-6f);
    Frame();  // the finger rests: no movement this frame
    EXPECT_EQ(area.GetTouchDelta(), Vec2(0, 0));
    Finger(0, TouchPhase::Ended, {1410, 500});
    Frame();
    EXPECT_FALSE(area.m_Pressed);
    EXPECT_EQ(area.GetTouchDelta(), Vec2(0, 0));
    // The id outlives the release, so m_Pressed is what tells whether a finger is down, not
    // pointerId.
    EXPECT_EQ(area.pointerId, 0);
}

TEST_F(VirtualTouchTest, ASecondFingerWhilePressedIsIgnored) {
    VirtualTouch& area = Load();
    Finger(0, TouchPhase::Began, {1400, 500});
    Frame();
    Finger(0, TouchPhase::Moved, {1405, 500});
    Frame();
    const Vec2 measured = area.GetTouchDelta();
    // The second finger carries id 2 and not 1 or 0, so an area that took it over would show it in
    // pointerId.
    Finger(2, TouchPhase::Began, {1600, 500});
    Frame();
    EXPECT_EQ(area.pointerId, 0);
    EXPECT_TRUE(area.m_Pressed);
    EXPECT_EQ(measured, Vec2(5 * 5.6f * 0.02f, 0));
}

TEST_F(VirtualTouchTest, APointerIdPastTheTouchesKeepsTheLastValue) {
    VirtualTouch& area = Load();
    // Only one touch exists in this frame, so index 5 lies past the end of the touches. The fields
    // are set by hand because a real press would store a valid id.
    area.pointerId = 5;
    area.touchDelta = {1, 2};
    Finger(0, TouchPhase::Began, {100, 100});
    Frame();
    EXPECT_EQ(area.GetTouchDelta(), Vec2(1, 2));
}

TEST_F(VirtualTouchTest, HoldsTheGameAtSixtyFramesASecond) {
    // Starting from -1 proves that the 60 comes from the touch area. Loading leaves the rate
    // alone, and it changes only once a frame has run.
    Clock::Main().TargetFrameRate(-1);
    Load();
    EXPECT_EQ(Clock::Main().TargetFrameRate(), -1);
    Frame();
    EXPECT_EQ(Clock::Main().TargetFrameRate(), 60);
    EXPECT_NE(VirtualTouch::Instance(), nullptr);
}

}  // namespace
}  // namespace jw::test
