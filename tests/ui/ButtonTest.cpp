// Button presses through real input and the driver's entry points, scene-wired calls and their
// failures, and the listeners game code adds.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/Button.hpp"

namespace jw::test {
namespace {

using ButtonTest = UiFixture;

// Two buttons side by side (A left of the centre, B right of it) wired to one probe, with a label on A.
const char* kTwoButtons = R"(
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "A", "components": [{"type": "RectWidget", "anchoredPosition": [-200, 0], "sizeDelta": [300, 200]},
     {"type": "Image"}, {"type": "Button",
      "onPress": [{"target": "../Probe", "call": "UiProbe.Add", "arg": 1}],
      "onPointerDown": [{"target": "../Probe", "call": "UiProbe.Add", "arg": 10}],
      "onPointerUp": [{"target": "../Probe", "call": "UiProbe.Add", "arg": 100}]}],
   "children": [{"name": "Label", "components": [{"type": "RectWidget", "sizeDelta": [100, 50]},
     {"type": "Text", "text": "A"}]}]},
  {"name": "B", "components": [{"type": "RectWidget", "anchoredPosition": [200, 0], "sizeDelta": [300, 200]},
     {"type": "Image"}, {"type": "Button",
      "onPress": [{"target": "../Probe", "call": "UiProbe.Add", "arg": 1000}]}]}
)";

// With the canvas centre at 960, 540, A is centred at 760 and spans x 610 to 910, its label 710 to
// 810, and B 1010 to 1310. So 650 is on A but left of the label.
const Vec2 kOnA{650, 540};  // on A, off its label
const Vec2 kOnLabel{760, 540};
const Vec2 kOnB{1160, 540};
const Vec2 kOutside{100, 100};

// Each event adds its own power of ten, so the total tells which ones ran and how often: 111 is
// one down, one up and one press, 110 a down and an up without a press.
struct PathCase {
    const char* name;
    std::vector<Vec2> path;  // down, drags..., up
    bool interactable;
    int total;  // 1 per press of A, 10 per down, 100 per up; 1000 per press of B
};

// Found by GoogleTest through the argument's namespace; a failing case then prints its name
// instead of its raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class ButtonPathTest : public UiFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ButtonPathTest, PressNeedsTheUpOverTheButtonThatTookTheDown) {
    const PathCase& c = GetParam();
    LoadCanvas(kTwoButtons);
    Get<Button>("Canvas/A")->interactable = c.interactable;
    events_.PointerDown(3, c.path.front());
    // The first and last points belong to the down and the up, so a two-point path sends no drag,
    // and the four points of LeftAndCameBack send two.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) events_.PointerDrag(3, c.path[i]);
    events_.PointerUp(3, c.path.back());
    EXPECT_EQ(Get<UiProbe>("Canvas/Probe")->total, c.total);
    EXPECT_FALSE(Get<Button>("Canvas/A")->IsPressed());
}

// Releasing elsewhere still sends A its up, hence 110, and B adds nothing, since it never took the
// down. Coming in from outside gives 0 for the same reason. The last argument turns each name into
// the test's suffix, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ButtonPathTest,
                         ::testing::Values(PathCase{"Tap", {kOnA, kOnA}, true, 111},
                                           PathCase{"TapOnItsLabel", {kOnLabel, kOnLabel}, true, 111},
                                           PathCase{"ReleasedOutside", {kOnA, kOutside}, true, 110},
                                           PathCase{"ReleasedOnAnotherButton", {kOnA, kOnB}, true, 110},
                                           PathCase{
                                               "LeftAndCameBack", {kOnA, kOutside, kOnB, kOnA}, true, 111},
                                           PathCase{"CameInFromOutside", {kOutside, kOnA}, true, 0},
                                           PathCase{"NotInteractable", {kOnA, kOnA}, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, RealTouchPressesOnceAndShowsPressedWhileHeld) {
    LoadCanvas(kTwoButtons);
    auto* a = Get<Button>("Canvas/A");
    // Queued input is taken up by the next frame, so each touch phase is followed by a Step before
    // it is checked.
    Input::Main().QueueTouch(1, TouchPhase::Began, kOnA);
    Step();
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(events_.PointerTarget(1), Find("Canvas/A"));
    Step(3);  // stationary frames change nothing
    Input::Main().QueueTouch(1, TouchPhase::Ended, kOnA);
    Step();
    EXPECT_FALSE(a->IsPressed());
    Step(2);
    EXPECT_EQ(Get<UiProbe>("Canvas/Probe")->total, 111);
}

// In the window the mouse is finger 0: one click is one press, not one from the mouse and one from
// the finger it stands for.
TEST_F(ButtonTest, MouseActingAsAFingerPressesOnce) {
    LoadCanvas(kTwoButtons);
    Input::Main().SetMouseActsAsTouch(true);
    // Both edges of the click are queued before a single frame runs, so a press shorter than a
    // frame must still count.
    Input::Main().QueueMouseButton(MouseButton::Left, true, kOnA);
    Input::Main().QueueMouseButton(MouseButton::Left, false, kOnA);
    // Leaves room for a duplicate from the finger to arrive; two full presses would give 222.
    Step(3);
    EXPECT_EQ(Get<UiProbe>("Canvas/Probe")->total, 111);
}

// The HUD's hold-to-spray control: a game component beside a button hears the same pointer, down,
// drags and up, while the button still presses.
TEST_F(ButtonTest, GameHandlerBesideAButtonHearsTheWholePointer) {
    LoadCanvas(R"(
      {"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Spray", "components": [{"type": "RectWidget", "sizeDelta": [300, 300]}, {"type": "Image"},
         {"type": "Button", "onPress": [{"target": "../Probe", "call": "UiProbe.Ping"}]},
         {"type": "PointerProbe"}]})");
    Input::Main().QueueTouch(2, TouchPhase::Began, {960, 540});
    Step();
    Input::Main().QueueTouch(2, TouchPhase::Moved, {1000, 560});
    // Two frames but one movement: the second has nothing new to report, so a single drag is
    // expected.
    Step(2);
    Input::Main().QueueTouch(2, TouchPhase::Ended, {1000, 560});
    Step();
    EXPECT_EQ(Get<PointerProbe>("Canvas/Spray")->events,
              (std::vector<std::string>{"down 2", "drag 2", "up 2"}));
    EXPECT_EQ(UiProbe::Journal(), (std::vector<std::string>{"Ping"}));
}

TEST_F(ButtonTest, WiredCallsRunBeforeCodeListenersWithTheirArguments) {
    LoadCanvas(R"(
      {"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Go", "components": [{"type": "RectWidget"}, {"type": "Image"}, {"type": "Button",
         "onPress": [{"target": "../Probe", "call": "UiProbe.Ping"},
                     {"target": "../Probe", "call": "UiProbe.Add", "arg": 3}]}]})");
    auto* go = Get<Button>("Canvas/Go");
    go->AddPressListener([] { UiProbe::Journal().push_back("code"); });
    go->AddPointerDownListener([] { UiProbe::Journal().push_back("code down"); });
    go->AddPointerUpListener([] { UiProbe::Journal().push_back("code up"); });
    Tap({960, 540});
    // Pointer listeners run first, the up before the press. Within the press the wired calls keep
    // their order in the scene, and the code listener comes last.
    EXPECT_EQ(UiProbe::Journal(),
              (std::vector<std::string>{"code down", "code up", "Ping", "Add 3", "code"}));

    // Only listeners added by code go; the wiring from the scene stays. Press() then runs the
    // press calls with no pointer involved.
    go->RemoveCodeListeners();
    UiProbe::Journal().clear();
    go->Press();
    EXPECT_EQ(UiProbe::Journal(), (std::vector<std::string>{"Ping", "Add 3"}));
}

TEST_F(ButtonTest, WiredTargetDestroyedAtRunTimeIsLoggedAndSkipped) {
    LoadCanvas(R"(
      {"name": "Gone", "components": [{"type": "UiProbe"}]},
      {"name": "Probe", "components": [{"type": "UiProbe"}]},
      {"name": "Go", "components": [{"type": "RectWidget"}, {"type": "Image"}, {"type": "Button",
         "onPress": [{"target": "../Gone", "call": "UiProbe.Ping"},
                     {"target": "../Probe", "call": "UiProbe.Add", "arg": 5}]}]})");
    // The target has to exist while the scene loads, since wiring to a missing one is refused, so
    // it is destroyed only afterwards and a frame passes before the tap.
    Find("Canvas/Gone")->Destroy();
    Step();
    Tap({960, 540});
    // One broken call does not stop the ones wired after it.
    EXPECT_EQ(UiProbe::Journal(), (std::vector<std::string>{"Add 5"}));
    const auto errors = Log::Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Canvas/Go"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("UiProbe.Ping"), std::string::npos) << errors[0];
}

// A listener that hides its own button mid-press: the rest of the press is dropped, nothing breaks.
TEST_F(ButtonTest, ButtonHiddenByItsOwnDownListenerIgnoresTheUp) {
    LoadCanvas(kTwoButtons);
    auto* a = Get<Button>("Canvas/A");
    // The button goes inactive between its down and its up, so only the down's 10 is added: no 100
    // for the up and no 1 for the press.
    a->AddPointerDownListener([a] { a->Object()->SetActive(false); });
    Tap(kOnA);
    EXPECT_EQ(Get<UiProbe>("Canvas/Probe")->total, 10);
    a->Object()->SetActive(true);
    // Checked after showing the button again: the interrupted press must not come back with it.
    EXPECT_FALSE(a->IsPressed());
}

// onPress is the JSON of one entry, set inside the brackets of the array, and message is a
// fragment the error must contain.
struct WiringError {
    const char* name;
    const char* onPress;
    const char* message;
};

void PrintTo(const WiringError& c, std::ostream* os) {
    *os << c.name;
}

class ButtonWiringErrorTest : public UiFixture, public ::testing::WithParamInterface<WiringError> {};

TEST_P(ButtonWiringErrorTest, SceneIsRefusedNamingTheWiring) {
    const WiringError& c = GetParam();
    // The path checked below counts from zero: Go is child 2 of the canvas, after Probe and Empty,
    // and Button is its component 0. Reordering the children changes that path.
    const std::string error = LoadError(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Probe", "components": [{"type": "UiProbe"}]},
                   {"name": "Empty"},
                   {"name": "Go", "components": [{"type": "Button", "onPress": [)" +
                                        std::string(c.onPress) + "]}]}]}]}");
    EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/objects/0/children/2/components/0/onPress"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

// Each entry breaks one rule of the wiring. A relative target is reported by its full path, as
// '../Empty' becomes 'Canvas/Empty', and NotAnObject passes a plain JSON string.
INSTANTIATE_TEST_SUITE_P(
    Errors, ButtonWiringErrorTest,
    ::testing::Values(
        WiringError{"UnknownType", R"({"target": "../Probe", "call": "Nope.Ping"})",
                    "no component type is named 'Nope'"},
        WiringError{"UnknownOperation", R"({"target": "../Probe", "call": "UiProbe.Nope"})",
                    "UiProbe has no operation 'Nope'"},
        WiringError{"NotTypeDotOperation", R"({"target": "../Probe", "call": "Ping"})",
                    "\"Type.Operation\""},
        WiringError{"ArgumentForNone", R"({"target": "../Probe", "call": "UiProbe.Ping", "arg": 1})",
                    "takes no \"arg\""},
        WiringError{"MissingArgument", R"({"target": "../Probe", "call": "UiProbe.Add"})",
                    "needs an \"arg\""},
        WiringError{"TargetNotFound", R"({"target": "Canvas/Nobody", "call": "UiProbe.Ping"})",
                    "'Canvas/Nobody' resolves to nothing"},
        WiringError{"TargetWithoutTheComponent", R"({"target": "../Empty", "call": "UiProbe.Ping"})",
                    "'Canvas/Empty' has no UiProbe"},
        WiringError{"NoTarget", R"({"call": "UiProbe.Ping"})", "needs a \"target\""},
        WiringError{"UnknownKey", R"({"target": "../Probe", "call": "UiProbe.Ping", "when": 2})",
                    "no key 'when'"},
        WiringError{"NotAnObject", R"("UiProbe.Ping")", "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
