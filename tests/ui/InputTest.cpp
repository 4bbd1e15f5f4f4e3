// Input latched per frame: touch phases across frames, keys, mouse buttons, the mouse acting as
// finger 0, and the named axes with their overrides.
#include <gtest/gtest.h>

#include "UiFixture.hpp"

namespace jw::test {
namespace {

using InputTest = UiFixture;

Input& In() {
    return Input::Main();
}

// Joins the latched touches, in Touches() order, into text such as "2:Began 5:Began", so one
// comparison checks the count, order, ids and phases together. With no touches the result is the
// empty string.
std::string Phases() {
    std::string out;
    for (const Touch& t : In().Touches()) {
        // Indexed by the enum's integer value, so the order must match TouchPhase. A phase added
        // past the fifth would read beyond the array.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
    }
    return out;
}

// Queued events show only after Step(), so each round queues, steps and then reads. A finger
// without events in a frame reads Stationary with a zero delta, and Ended is seen for one frame
// before the touch goes.
TEST_F(InputTest, TouchGoesThroughItsPhasesOneFrameAtATime) {
    In().QueueTouch(1, TouchPhase::Began, {100, 100});
    EXPECT_EQ(In().TouchCount(), 0);  // queued, not yet latched
    Step();
    EXPECT_EQ(Phases(), "1:Began");
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(0, 0));
    Step();
    EXPECT_EQ(Phases(), "1:Stationary");
    // Moves between two frames add up; dragging up is a positive y movement.
    In().QueueTouch(1, TouchPhase::Moved, {110, 120});
    In().QueueTouch(1, TouchPhase::Moved, {130, 150});
    Step();
    EXPECT_EQ(Phases(), "1:Moved");
    // The delta runs from the position latched last frame: (130, 150) - (100, 100) = (30, 50).
    // Measured from the move in between, (110, 120), it would be (20, 30).
    EXPECT_EQ(In().GetTouch(0).position, Vec2(130, 150));
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(30, 50));
    Step();
    EXPECT_EQ(Phases(), "1:Stationary");
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(0, 0));
    In().QueueTouch(1, TouchPhase::Ended, {135, 150});
    Step();
    EXPECT_EQ(Phases(), "1:Ended");
    // The position carried by the end event counts as movement too: 135 - 130 = 5.
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(5, 0));
    Step();
    EXPECT_EQ(Phases(), "");
}

// A tap shorter than a frame must still be seen going down, where it went down, and then up.
TEST_F(InputTest, TapBetweenTwoFramesIsSpreadOverTwo) {
    In().QueueTouch(2, TouchPhase::Began, {10, 10});
    In().QueueTouch(2, TouchPhase::Moved, {40, 10});
    In().QueueTouch(2, TouchPhase::Ended, {40, 10});
    // Finger 5 is not held back by the split of finger 2's tap: it turns Stationary in the same
    // frame in which finger 2 ends.
    In().QueueTouch(5, TouchPhase::Began, {500, 500});
    Step();
    EXPECT_EQ(Phases(), "2:Began 5:Began");
    EXPECT_EQ(In().GetTouch(0).position, Vec2(10, 10));
    Step();
    EXPECT_EQ(Phases(), "2:Ended 5:Stationary");
    // The move queued with the tap is carried over to the second frame, so the delta is 40 - 10 =
    // 30 there, while the first frame still shows the starting point.
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(30, 0));
    Step();
    EXPECT_EQ(Phases(), "5:Stationary");
}

// A move or end for a finger that never began creates no touch, and a Began with a NaN coordinate
// is dropped with a log entry naming the finger. An index past the end gives a touch with fingerId
// -1 and a log entry.
TEST_F(InputTest, StrayEventsAndBadIndexesAreHarmless) {
    In().QueueTouch(9, TouchPhase::Moved, {1, 1});
    In().QueueTouch(9, TouchPhase::Ended, {1, 1});
    In().QueueTouch(3, TouchPhase::Began, {std::nanf(""), 0});
    Step();
    EXPECT_EQ(In().TouchCount(), 0);
    EXPECT_TRUE(Log::Contains("finger 3"));
    EXPECT_EQ(In().GetTouch(4).fingerId, -1);
    EXPECT_TRUE(Log::Contains("GetTouch(4)"));
}

// KeyDown and KeyUp are true only in the frame of the change, while KeyHeld lasts from the down
// frame until the up frame, where it is already false. A repeated press without a release must not
// raise KeyDown again.
TEST_F(InputTest, KeysGoDownStayHeldAndGoUp) {
    In().QueueKey(Key::E, true);
    Step();
    EXPECT_TRUE(In().KeyDown(Key::E));
    EXPECT_TRUE(In().KeyHeld(Key::E));
    In().QueueKey(Key::E, true);  // the platform's key repeat
    Step();
    EXPECT_FALSE(In().KeyDown(Key::E));
    EXPECT_TRUE(In().KeyHeld(Key::E));
    In().QueueKey(Key::E, false);
    Step();
    EXPECT_TRUE(In().KeyUp(Key::E));
    EXPECT_FALSE(In().KeyHeld(Key::E));
    Step();
    EXPECT_FALSE(In().KeyUp(Key::E));
    // Pressed and released between two frames: held for one frame, then up.
    In().QueueKey(Key::Space, true);
    In().QueueKey(Key::Space, false);
    Step();
    EXPECT_TRUE(In().KeyDown(Key::Space));
    EXPECT_FALSE(In().KeyUp(Key::Space));
    // Nothing new is queued here: the release was kept back from the frame before, so that the
    // press could be seen first.
    Step();
    EXPECT_TRUE(In().KeyUp(Key::Space));
    EXPECT_FALSE(In().KeyHeld(Key::Space));
}

// Goes through every value below kKeyCount, so a key without a name of its own, or sharing one
// with another key, fails here. The cast needs the Key values to run from 0 without gaps. Unknown
// and empty names give nullopt rather than some default key.
TEST_F(InputTest, KeyNamesRoundTripAndIgnoreCase) {
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("e"), Key::E);
    EXPECT_EQ(KeyFromName("leftshift"), Key::LeftShift);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("F12"), Key::F12);
    EXPECT_EQ(KeyFromName("Jump"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

TEST_F(InputTest, MouseButtonsAndMovement) {
    In().QueueMouseMove({100, 100});
    Step();
    In().QueueMouseMove({130, 80});
    In().QueueMouseButton(MouseButton::Right, true, {150, 60});
    Step();
    EXPECT_EQ(In().MousePosition(), Vec2(150, 60));
    // Movement is taken over the whole frame and includes the position sent with the button: from
    // (100, 100) by way of (130, 80) to (150, 60) is (50, -40). The mouse axes read a tenth of
    // that, 5 and -4.
    EXPECT_EQ(In().MouseMovement(), Vec2(50, -40));
    EXPECT_FLOAT_EQ(In().Axis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(In().Axis("Mouse Y"), -4.0f);
    EXPECT_TRUE(In().MouseDown(MouseButton::Right));
    EXPECT_TRUE(In().MouseHeld(MouseButton::Right));
    EXPECT_EQ(In().TouchCount(), 0);  // the mouse is no finger unless told so
    Step();
    // The mouse axes report movement within one frame, so they fall back to zero when nothing
    // moves, even with the button still held.
    EXPECT_EQ(In().Axis("Mouse X"), 0.0f);
    In().QueueMouseButton(MouseButton::Right, false, {150, 60});
    Step();
    EXPECT_TRUE(In().MouseUp(MouseButton::Right));
    EXPECT_FALSE(In().MouseHeld(MouseButton::Right));
}

TEST_F(InputTest, MouseActsAsFingerZeroWhileSwitchedOn) {
    In().SetMouseActsAsTouch(true);
    In().QueueMouseMove({50, 50});  // hovering is no touch
    Step();
    EXPECT_EQ(Phases(), "");
    In().QueueMouseButton(MouseButton::Left, true, {60, 60});
    Step();
    EXPECT_EQ(Phases(), "0:Began");
    In().QueueMouseMove({80, 90});
    Step();
    EXPECT_EQ(Phases(), "0:Moved");
    EXPECT_EQ(In().GetTouch(0).deltaPosition, Vec2(20, 30));
    // Acting as a finger does not use up the mouse's own state: the button still reads as held.
    EXPECT_TRUE(In().MouseHeld(MouseButton::Left));
    // Switched off mid-press: the finger is cancelled rather than left down.
    In().SetMouseActsAsTouch(false);
    // The cancel is latched like any other event: it shows for one frame and then the touch is
    // gone, although the left button was never released.
    Step();
    EXPECT_EQ(Phases(), "0:Canceled");
    Step();
    EXPECT_EQ(Phases(), "");
}

struct AxisCase {
    // Also becomes the last part of the test's name, so it must be unique among the rows and hold
    // only letters, digits and underscores.
    const char* name;
    std::vector<Key> held;
    float horizontal;
    float vertical;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AxisCase. Without it a failure would print the row as raw bytes.
void PrintTo(const AxisCase& c, std::ostream* os) {
    *os << c.name;
}

class AxisTest : public UiFixture, public ::testing::WithParamInterface<AxisCase> {};

// All keys go down in the same frame. Opposite keys cancel, W and S giving 1 - 1 = 0, while two
// keys for one direction do not add up: Right and D together still give 1.
TEST_P(AxisTest, KeysDriveHorizontalAndVertical) {
    for (Key k : GetParam().held) In().QueueKey(k, true);
    Step();
    EXPECT_EQ(In().Axis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(In().Axis("Vertical"), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AxisTest,
    ::testing::Values(AxisCase{"None", {}, 0, 0}, AxisCase{"D", {Key::D}, 1, 0},
                      AxisCase{"LeftArrow", {Key::Left}, -1, 0}, AxisCase{"WAndS", {Key::W, Key::S}, 0, 0},
                      AxisCase{"UpAndA", {Key::Up, Key::A}, -1, 1},
                      AxisCase{"DownAndRightAndD", {Key::Down, Key::Right, Key::D}, 1, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, OverridesWinUntilReleased) {
    In().QueueKey(Key::D, true);
    Step();
    ASSERT_TRUE(In().SetAxisOverride("Horizontal", -0.25f).ok());
    ASSERT_TRUE(In().SetAxisOverride("Mouse Y", 3.0f).ok());
    Step();
    EXPECT_EQ(In().Axis("Horizontal"), -0.25f);
    EXPECT_EQ(In().Axis("Mouse Y"), 3.0f);
    ASSERT_TRUE(In().SetAxisOverride("Horizontal", std::nullopt).ok());
    // No Step() comes between the release and this read: the override ends at once, and the D key,
    // still held, shows through as 1.
    EXPECT_EQ(In().Axis("Horizontal"), 1.0f);
    EXPECT_EQ(In().Axis("Sideways"), 0.0f);

    // Reading an unknown axis gives 0, but pinning one is an error whose text quotes the name. A
    // NaN is refused as well and leaves the axis at its former value.
    const Status unknown = In().SetAxisOverride("Sideways", 1.0f);
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find("'Sideways'"), std::string::npos);
    EXPECT_FALSE(In().SetAxisOverride("Vertical", std::nanf("")).ok());
    EXPECT_EQ(In().Axis("Vertical"), 0.0f);
}

// Every case reads all four axes by enum and by name: an override or a key landing on the wrong axis
// shows on the axis it leaked to.
TEST_F(InputTest, AxesReadTheSameByEnumAndByName) {
    struct Case {
        const char* what;
        std::vector<Key> held;
        // Offset in pixels from (500, 500); the axes read a tenth of it, so (30, -20) gives 3 and
        // -2.
        Vec2 mouseMove;
        std::vector<std::pair<const char*, std::optional<float>>> overrides;  // applied in order
        std::array<float, kInputAxisCount> expected;  // Horizontal, Vertical, Mouse X, Mouse Y
    };
    const Case cases[] = {
        {"keys only", {Key::D, Key::W}, {0, 0}, {}, {1, 1, 0, 0}},
        {"arrows and the mouse", {Key::Left, Key::Down}, {30, -20}, {}, {-1, -1, 3, -2}},
        {"one pinned axis leaves the others to keys",
         {Key::D, Key::S},
         {0, 0},
         {{"Vertical", 0.5f}},
         {1, 0.5f, 0, 0}},
        {"every axis pinned",
         {Key::D, Key::W},
         {40, 10},
         {{"Horizontal", -0.25f}, {"Vertical", 0.75f}, {"Mouse X", 2.0f}, {"Mouse Y", -3.0f}},
         {-0.25f, 0.75f, 2, -3}},
        {"a released pin gives the axis back",
         {},
         {10, 0},
         {{"Mouse X", 2.0f}, {"Mouse X", std::nullopt}},
         {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a fresh start: the last one expects 0 on axes the row before it had
        // pinned. The mouse is then latched at (500, 500) in a frame of its own, otherwise the
        // jump there would count as part of the row's movement.
        In().Reset();
        In().QueueMouseMove({500, 500});
        Step();
        for (Key k : c.held) In().QueueKey(k, true);
        In().QueueMouseMove(Vec2(500, 500) + c.mouseMove);
        for (const auto& [name, value] : c.overrides) ASSERT_TRUE(In().SetAxisOverride(name, value).ok());
        Step();
        for (int i = 0; i < kInputAxisCount; ++i) {
            const std::string& name = Input::AxisNames()[static_cast<size_t>(i)];
            const auto axis = static_cast<InputAxis>(i);
            EXPECT_EQ(Input::AxisFromName(name), axis);
            EXPECT_FLOAT_EQ(In().Axis(axis), c.expected[static_cast<size_t>(i)]) << name;
            EXPECT_FLOAT_EQ(In().Axis(name), c.expected[static_cast<size_t>(i)]) << name;
        }
    }
    EXPECT_EQ(Input::AxisFromName("mouse x"), std::nullopt) << "names are matched exactly";
    // Count is one past the last real axis and reads as 0.
    EXPECT_EQ(In().Axis(InputAxis::Count), 0.0f);
}

}  // namespace
}  // namespace jw::test
