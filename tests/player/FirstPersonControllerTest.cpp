// The first-person controller against the real engine, collision world and UI: the start-position
// hold, walking along the body's axes, looking by drags (buttons excluded), the pitch clamp, jumping,
// and a time scale of 0 freezing it all.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "PlayerFixture.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "player/FirstPersonController.hpp"

namespace jw::test {
namespace {

// The HUD comes first, so MobileInput hands the keyboard axes to the joystick before the controller
// reads it in the same frame.
constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MobileInput"}], "children": [
    {"name": "Stick", "components": [
      {"type": "RectWidget", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [300, 300]},
      {"type": "Image"}, {"type": "JoystickWidget"}]},
    {"name": "Fire", "components": [
      {"type": "RectWidget", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-100, 100], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Icon", "components": [{"type": "RectWidget", "sizeDelta": [100, 100]}, {"type": "Image"}]}]},
    {"name": "Picture", "components": [
      {"type": "RectWidget", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -50], "sizeDelta": [400, 200]}, {"type": "Image"}]}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [1000, 1, 1000]}]},
  {"name": "Start", "position": [3, 0, 5], "children": [
    {"name": "Body", "position": [1, %BODY_Y%, 2], "components": [
      {"type": "CharacterMover", "center": [0, 1.08, 0]},
      {"type": "FirstPersonController", "characterController": ".", "playerCam": "Eye",
       "jumpSpeed": %JUMP%}],
     "children": [{"name": "Eye", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]}]}]}
]})";

// Screen points: the button in the lower right, its icon at the button's centre, the picture at the
// top and a free spot in the middle.
const Vec2 kOnButton{1700, 200};
const Vec2 kOnPicture{960, 930};
const Vec2 kFree{960, 540};

class FirstPersonControllerTest : public PlayerFixture {
  protected:
    FirstPersonController& Load(float jumpSpeed = 0, float bodyY = 0.5f) {
        std::string text = kScene;
        text.replace(text.find("%BODY_Y%"), 8, fmt::format("{}", bodyY));
        text.replace(text.find("%JUMP%"), 6, fmt::format("{}", jumpSpeed));
        LoadText(text);
        return *Get<FirstPersonController>("Start/Body");
    }
    Transform& Body() { return Find("Start/Body")->GetTransform(); }
    // Lets the start routine finish and the body settle on the floor.
    void Settle() { StepSeconds(0.5); }
    // One frame in which finger `id` moves by `by` from `from` (it went down the frame before).
    void Drag(int id, Vec2 from, Vec2 by) {
        Finger(id, TouchPhase::Began, from);
        Step();
        Finger(id, TouchPhase::Moved, from + by);
        Step();
    }
};

TEST_F(FirstPersonControllerTest, PullsTheBodyOntoItsParentAndHoldsWalkingForATenthOfASecond) {
    FirstPersonController& fpc = Load();
    Axis("Vertical", 1);
    Step();  // first frame: the body is put on the parent's origin and the hold begins
    EXPECT_FALSE(fpc.isAtStartPosition_bool);
    EXPECT_NEAR(Body().LocalPosition().x, 0, 1e-5f);
    EXPECT_NEAR(Body().LocalPosition().z, 0, 1e-5f);
    // Five more frames make 0.1 s: still held, and nothing moved along the ground.
    Step(5);
    EXPECT_FALSE(fpc.isAtStartPosition_bool);
    EXPECT_NEAR(Body().Position().z, 5, 1e-4f);
    Step(2);
    EXPECT_TRUE(fpc.isAtStartPosition_bool);
    EXPECT_GT(Body().Position().z, 5.5f);
}

struct WalkCase {
    const char* name;
    float yaw;
    Vec2 stick;
    Vec3 worldVelocity;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstPersonWalkTest : public FirstPersonControllerTest,
                            public ::testing::WithParamInterface<WalkCase> {};

TEST_P(FirstPersonWalkTest, WalksFiftyTimesTheStickValueAlongTheBodysAxes) {
    const WalkCase& c = GetParam();
    FirstPersonController& fpc = Load();
    fpc.rotationX = fpc.currentRotationX = c.yaw;
    Settle();
    Axis("Horizontal", c.stick.x);
    Axis("Vertical", c.stick.y);
    Step();  // the stick takes the value
    const Vec3 before = Body().Position();
    const int frames = 30;
    Step(frames);
    const Vec3 moved = Body().Position() - before;
    const float seconds = frames / 60.0f;
    EXPECT_NEAR(moved.x, c.worldVelocity.x * seconds, 0.02f);
    EXPECT_NEAR(moved.z, c.worldVelocity.z * seconds, 0.02f);
    EXPECT_NEAR(moved.y, 0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Walks, FirstPersonWalkTest,
                         ::testing::Values(WalkCase{"Forward", 0, {0, 1}, {0, 0, 50}},
                                           WalkCase{"Right", 0, {1, 0}, {50, 0, 0}},
                                           WalkCase{"HalfBack", 0, {0, -0.5f}, {0, 0, -25}},
                                           // Not normalised: a full diagonal is faster than straight ahead.
                                           WalkCase{"Diagonal", 0, {1, 1}, {50, 0, 50}},
                                           WalkCase{"ForwardFacingRight", 90, {0, 1}, {50, 0, 0}},
                                           WalkCase{"RightFacingBack", 180, {1, 0}, {-50, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPersonControllerTest, DragsTurnTheTargetsAndTheSmoothedViewFollows) {
    FirstPersonController& fpc = Load();
    Drag(1, kFree, {0, 100});  // up: the view tilts up, 100 px x 3 x 1/60 s = 5 degrees
    EXPECT_NEAR(fpc.rotationY, -5, 1e-4f);
    Drag(2, kFree, {60, 0});
    EXPECT_NEAR(fpc.rotationX, 3, 1e-4f);
    Finger(1, TouchPhase::Ended, kFree + Vec2(0, 100));
    Finger(2, TouchPhase::Ended, kFree + Vec2(60, 0));
    StepSeconds(0.6);
    EXPECT_NEAR(fpc.currentRotationX, 3, 0.05f);
    EXPECT_NEAR(fpc.currentRotationY, -5, 0.05f);
    const Vec3 look = Find("Start/Body/Eye")->GetTransform().Forward();
    EXPECT_GT(look.y, 0);  // tilted up
    EXPECT_GT(look.x, 0);  // turned right
    EXPECT_NEAR(math::ToEuler(Body().LocalRotation()).y, 3, 0.05f);
    EXPECT_NEAR(math::ToEuler(Body().LocalRotation()).x, 0, 1e-3f);
}

struct FrameRateCase {
    const char* name;
    int framesPerSecond;
    int dragFrames;  // the drag's movement is shared out evenly over this many frames
};

void PrintTo(const FrameRateCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstPersonFrameRateTest : public FirstPersonControllerTest,
                                 public ::testing::WithParamInterface<FrameRateCase> {};

// A drag of 120 px right and 60 px down turns 6 degrees right and 3 down (x 3 / 60), however many
// frames it is cut into and however short they are; the smoothed view then settles on the same spot.
TEST_P(FirstPersonFrameRateTest, ADragTurnsTheSameAtAnyFrameRate) {
    const FrameRateCase& c = GetParam();
    const double dt = 1.0 / c.framesPerSecond;
    const Vec2 drag{120, -60};
    FirstPersonController& fpc = Load();
    Finger(1, TouchPhase::Began, kFree);
    Step(1, dt);
    for (int i = 1; i <= c.dragFrames; ++i) {
        Finger(1, TouchPhase::Moved, kFree + drag * (static_cast<float>(i) / c.dragFrames));
        Step(1, dt);
    }
    EXPECT_NEAR(fpc.rotationX, 6, 1e-3f);
    EXPECT_NEAR(fpc.rotationY, 3, 1e-3f);
    Finger(1, TouchPhase::Ended, kFree + drag);
    StepSeconds(1, dt);
    EXPECT_NEAR(fpc.currentRotationX, 6, 0.01f);
    EXPECT_NEAR(fpc.currentRotationY, 3, 0.01f);
    EXPECT_NEAR(math::ToEuler(Body().LocalRotation()).y, 6, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, FirstPersonFrameRateTest,
                         ::testing::Values(FrameRateCase{"OneFrameAt60", 60, 1},
                                           FrameRateCase{"OneFrameAt120", 120, 1},
                                           FrameRateCase{"OneFrameAt30", 30, 1},
                                           // The same quarter second of dragging at each rate.
                                           FrameRateCase{"QuarterSecondAt30", 30, 8},
                                           FrameRateCase{"QuarterSecondAt60", 60, 15},
                                           FrameRateCase{"QuarterSecondAt120", 120, 30},
                                           FrameRateCase{"QuarterSecondAt144", 144, 36},
                                           FrameRateCase{"QuarterSecondAt240", 240, 60},
                                           // Slow frames, longer than the clock's longest step.
                                           FrameRateCase{"QuarterSecondAt8", 8, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookCase {
    const char* name;
    Vec2 at;
    bool turns;
};

class FirstPersonLookTest : public FirstPersonControllerTest,
                            public ::testing::WithParamInterface<LookCase> {};

TEST_P(FirstPersonLookTest, OnlyFingersOffButtonsTurnTheView) {
    const LookCase& c = GetParam();
    FirstPersonController& fpc = Load();
    Drag(1, c.at, {30, 0});
    EXPECT_NEAR(fpc.rotationX, c.turns ? 1.5f : 0.0f, 1e-4f);
    EXPECT_EQ(fpc.isAnyFingerOnButton, !c.turns);
}

INSTANTIATE_TEST_SUITE_P(Fingers, FirstPersonLookTest,
                         ::testing::Values(LookCase{"Free", kFree, true},
                                           LookCase{"OnPicture", kOnPicture, true},
                                           LookCase{"OnButton", kOnButton, false},
                                           // The icon has no button itself, but the button under it counts.
                                           LookCase{"OnButtonIcon", {1600, 200}, false},
                                           // The joystick carries no button here, so it also looks.
                                           LookCase{"OnJoystick", {250, 250}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FirstPersonControllerTest, TwoDraggingFingersAddUpAndAFingerOnAButtonIsLeftOut) {
    FirstPersonController& fpc = Load();
    Finger(1, TouchPhase::Began, kFree);
    Finger(2, TouchPhase::Began, kOnPicture);
    Finger(3, TouchPhase::Began, kOnButton);
    Step();
    Finger(1, TouchPhase::Moved, kFree + Vec2(20, 0));
    Finger(2, TouchPhase::Moved, kOnPicture + Vec2(40, 0));
    Finger(3, TouchPhase::Moved, kOnButton + Vec2(10, 0));  // still on the button
    Step();
    EXPECT_NEAR(fpc.rotationX, (20 + 40) * 3 / 60.0f, 1e-4f);
    EXPECT_TRUE(fpc.isAnyFingerOnButton);
}

TEST_F(FirstPersonControllerTest, ThePitchStopsAtStraightUpAndStraightDown) {
    FirstPersonController& fpc = Load();
    Drag(1, kFree, {0, 900});  // 45 degrees up
    Finger(1, TouchPhase::Moved, kFree + Vec2(0, 1000));
    Step();
    Finger(1, TouchPhase::Moved, kFree + Vec2(0, 2000));  // another 50: clamped
    Step();
    EXPECT_FLOAT_EQ(fpc.rotationY, -90);
    Finger(1, TouchPhase::Moved, kFree + Vec2(0, -8000));
    Step();
    EXPECT_FLOAT_EQ(fpc.rotationY, 90);
    StepSeconds(1);
    EXPECT_LE(fpc.currentRotationY, 90.0f);
    EXPECT_NEAR(fpc.currentRotationY, 90, 0.1f);
}

TEST_F(FirstPersonControllerTest, AJumpLiftsTheBodyAtOnceAndItLandsAgain) {
    FirstPersonController& fpc = Load(3);
    Settle();
    ASSERT_TRUE(fpc.isGrounded);
    const float ground = Body().Position().y;
    fpc.Jump();
    Step();
    EXPECT_GT(Body().Position().y, ground + 2.9f);  // the lift of jumpSpeed, then a frame of rising
    EXPECT_FALSE(fpc.isGrounded);
    EXPECT_FALSE(fpc.isJumping_bool);
    StepSeconds(2);
    EXPECT_TRUE(fpc.isGrounded);
    EXPECT_NEAR(Body().Position().y, ground, 0.02f);
}

TEST_F(FirstPersonControllerTest, AJumpRequestedInTheAirIsDroppedAndNotSavedForTheLanding) {
    FirstPersonController& fpc = Load(3, 6);  // the start pulls the body down onto its parent: fall first
    Step();
    Body().LocalPosition(Vec3(0, 6, 0));
    StepSeconds(0.15);
    ASSERT_FALSE(fpc.isGrounded);
    fpc.Jump();
    Step();
    EXPECT_FALSE(fpc.isJumping_bool);
    StepSeconds(2);
    ASSERT_TRUE(fpc.isGrounded);
    const float landed = Body().Position().y;
    StepSeconds(0.5);
    EXPECT_NEAR(Body().Position().y, landed, 1e-3f);  // no late jump
}

TEST_F(FirstPersonControllerTest, WithNoJumpStrengthAJumpChangesNothingVisible) {
    FirstPersonController& fpc = Load(0);
    Settle();
    const Vec3 before = Body().Position();
    fpc.Jump();
    StepSeconds(0.5);
    EXPECT_NEAR(Body().Position().y, before.y, 1e-3f);
    EXPECT_TRUE(fpc.isGrounded);
}

TEST_F(FirstPersonControllerTest, ATimeScaleOfZeroStopsWalkingLookingAndFalling) {
    FirstPersonController& fpc = Load(3);
    Settle();
    fpc.Jump();
    Step(5);  // in the air
    ASSERT_FALSE(fpc.isGrounded);
    Clock::Main().TimeScale(0);
    Axis("Vertical", 1);
    const Vec3 before = Body().Position();
    const float fall = fpc.verticalVelocity;
    const float yaw = fpc.currentRotationX;
    Drag(1, kFree, {200, 200});
    Step(10);
    EXPECT_EQ(Body().Position(), before);
    EXPECT_EQ(fpc.verticalVelocity, fall);
    EXPECT_EQ(fpc.rotationX, 0);
    EXPECT_EQ(fpc.rotationY, 0);
    EXPECT_EQ(fpc.currentRotationX, yaw);
}

TEST_F(FirstPersonControllerTest, AimTurnsTheEyeOntoAPointAtOnce) {
    FirstPersonController& fpc = Load();
    Settle();
    // The start object turned, so the body's yaw is not the world's.
    Find("Start")->GetTransform().LocalEuler(Vec3(0, 40, 0));
    Find("Start/Body/Eye")->GetTransform().LocalPosition(Vec3(0.3f, 1.6f, 0.2f));  // off the turning axis
    const Vec3 points[] = {{3, 1, 20}, {-20, 0, 5}, {3, 0, -30}, {10, 8, 5}, {3.3f, 40, 5.2f}};
    for (const Vec3& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y << ", " << p.z);
        fpc.AimAt(p);
        const Transform& eye = Find("Start/Body/Eye")->GetTransform();
        EXPECT_GT(glm::dot(eye.Forward(), glm::normalize(p - eye.Position())), 0.9999f);
        EXPECT_EQ(fpc.rotationX, fpc.currentRotationX);
        EXPECT_EQ(fpc.rotationY, fpc.currentRotationY);
        EXPECT_LE(std::abs(fpc.rotationY), 90.0f);
        // It stays there: the smoothing has nothing left to do.
        Step(10);
        EXPECT_GT(glm::dot(eye.Forward(), glm::normalize(p - eye.Position())), 0.9999f);
    }
}

TEST_F(FirstPersonControllerTest, AimTakesTheNearestYawAndDoesNotSpinAround) {
    FirstPersonController& fpc = Load();
    Step();                                      // the body now stands on its parent's origin, (3, 0, 5)
    fpc.rotationX = fpc.currentRotationX = 710;  // nearly two turns to the right already
    fpc.AimAt(Vec3(3 - 10, 1.6f, 5));            // straight left of the body
    EXPECT_NEAR(fpc.rotationX, 630, 1e-3f);
}

TEST_F(FirstPersonControllerTest, IsPointerOverButtonAsksTheMouseNotTheFingers) {
    FirstPersonController& fpc = Load();
    Input::Main().QueueMouseMove(kOnButton);
    Step();
    EXPECT_TRUE(fpc.IsPointerOverButton());
    Input::Main().QueueMouseMove(kOnPicture);
    Step();
    EXPECT_FALSE(fpc.IsPointerOverButton());
    Input::Main().QueueMouseMove(kFree);
    Step();
    EXPECT_FALSE(fpc.IsPointerOverButton());
}

TEST_F(FirstPersonControllerTest, ASceneWithoutItsMoverOrCameraIsRefused) {
    const std::string error = LoadError(R"({"objects": [{"name": "Body", "components": [
        {"type": "FirstPersonController"}]}]})");
    EXPECT_NE(error.find("characterController"), std::string::npos) << error;
}

TEST_F(FirstPersonControllerTest, AMoverGoneAtRunTimeIsReportedOnceAndTheRestGoesOn) {
    FirstPersonController& fpc = Load();
    Settle();
    Find("Start/Body")->Get<CharacterMover>()->Destroy();
    Step();
    Drag(1, kFree, {60, 0});
    Step(3);
    EXPECT_NEAR(fpc.rotationX, 3, 1e-4f);
    int reports = 0;
    for (const std::string& line : Log::Texts(LogLevel::Error))
        if (line.find("'characterController' is gone") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

// The look speed saved from the settings panel scales the drag's turn when the controller first runs;
// nothing saved, or a step outside 1..10, turns at the scene's own sensitivity.
struct LookSpeedCase {
    const char* name;
    int saved;  // 0: nothing saved
    float pitch;
};

class SavedLookSpeedTest : public FirstPersonControllerTest,
                           public ::testing::WithParamInterface<LookSpeedCase> {};

TEST_P(SavedLookSpeedTest, ScalesTheTurnOfADrag) {
    const LookSpeedCase& c = GetParam();
    if (c.saved != 0) PreferencesStore::Current().SetInt("LookSpeed_Pref", c.saved);
    FirstPersonController& fpc = Load();
    Drag(1, kFree, {0, 100});  // 100 px x 3 x 1/60 s = 5 degrees at the scene's sensitivity
    EXPECT_NEAR(fpc.rotationY, c.pitch, 1e-4f);
    Finger(1, TouchPhase::Ended, kFree + Vec2(0, 100));
    Drag(2, kFree, {0, 100});
    EXPECT_NEAR(fpc.rotationY, 2 * c.pitch, 1e-4f) << "scaled once, not again on each frame";
}

INSTANTIATE_TEST_SUITE_P(Steps, SavedLookSpeedTest,
                         ::testing::Values(LookSpeedCase{"NothingSaved", 0, -5}, LookSpeedCase{"Slowest", 1, -1},
                                           LookSpeedCase{"Middle", 5, -5}, LookSpeedCase{"Fastest", 10, -10},
                                           LookSpeedCase{"AboveTheTop", 11, -5},
                                           LookSpeedCase{"Negative", -3, -5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
