#include "player/FirstPersonController.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Smoothing.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "player/LookSpeed.hpp"
#include "player/MobileInput.hpp"

namespace jw {

namespace {

// Finger movements shorter than this are noise from a resting finger.
constexpr float kMinLookMovementSq = 1e-10f;
constexpr float kPitchLimit = 90.0f;
// A finger's movement is already the whole of its movement since the last frame, so the look scales
// it by a fixed frame time instead of the real one: a drag turns the view by the same angle at 30,
// 60 or 120 frames per second. At 60 fps the turn is what `sensitivity` x pixels x frame time gave.
constexpr float kLookReferenceFrameTime = 1.0f / 60.0f;

bool AnyButtonUnder(Vec2 screenPoint) {
    const EventSystem* events = EventSystem::Current();
    if (events == nullptr) return false;
    for (const Graphic* g : events->HitTest(screenPoint))
        if (g->Object()->Get<Button>() != nullptr) return true;
    return false;
}

}  // namespace

void FirstPersonController::Describe(TypeBuilder<FirstPersonController>& t) {
    t.Field("speed", &FirstPersonController::speed);
    t.Field("moveSpeed", &FirstPersonController::moveSpeed);
    t.Field("sensitivity", &FirstPersonController::sensitivity);
    t.Field("gravity", &FirstPersonController::gravity);
    t.Field("rotationSmoothTime", &FirstPersonController::rotationSmoothTime);
    t.Field("gravity1", &FirstPersonController::gravity1);
    t.Field("jumpSpeed", &FirstPersonController::jumpSpeed);
    t.Field("rotationX", &FirstPersonController::rotationX);
    t.Field("rotationY", &FirstPersonController::rotationY);
    t.Field("currentRotationX", &FirstPersonController::currentRotationX);
    t.Field("currentRotationY", &FirstPersonController::currentRotationY);
    t.Field("rotationVelocityX", &FirstPersonController::rotationVelocityX);
    t.Field("rotationVelocityY", &FirstPersonController::rotationVelocityY);
    t.Field("verticalVelocity", &FirstPersonController::verticalVelocity);
    t.Field("characterController", &FirstPersonController::characterController).Required();
    t.Field("playerCam", &FirstPersonController::playerCam).Required();
    t.Field("sensitivityInputText", &FirstPersonController::sensitivityInputText);
    t.Field("newSensitivityText", &FirstPersonController::newSensitivityText);
    t.Field("isAnyFingerOnButton", &FirstPersonController::isAnyFingerOnButton);
    t.Field("isGrounded", &FirstPersonController::isGrounded);
    t.Field("isJumping_bool", &FirstPersonController::isJumping_bool);
    t.Field("isAtStartPosition_bool", &FirstPersonController::isAtStartPosition_bool);
    t.Operation("Jump", &FirstPersonController::Jump);
    t.Operation("IsAnyFingerOnButton", &FirstPersonController::IsAnyFingerOnButton);
    t.Operation("IsPointerOverButton", &FirstPersonController::IsPointerOverButton);
    t.Operation("ApplyGravity", &FirstPersonController::ApplyGravity);
}

void FirstPersonController::OnFirstRun() {
    // The player's look speed from the settings panel scales the scene's sensitivity, once per scene.
    sensitivity *= LookSpeed::Factor(LookSpeed::Saved());
    isAtStartPosition_bool = false;
    StartRoutine(InitializingPosition());
}

Routine FirstPersonController::InitializingPosition() {
    if (isAtStartPosition_bool) co_return;
    GetTransform().LocalPosition(Vec3(0, 0, 0));
    // A short hold lets the mover settle on the new spot before the joystick can push it anywhere.
    co_await Wait{0.1f};
    isAtStartPosition_bool = true;
}

void FirstPersonController::OnFrame() {
    if (isAtStartPosition_bool) UpdateMovement();
    UpdateRotation();
    UpdateJump();
    UpdateGrounded();
}

CharacterMover* FirstPersonController::Mover() {
    // Required, so a scene always sets it: null means it has gone.
    CharacterMover* mover = characterController.Get();
    if (mover == nullptr) missing_.Skipped("'characterController' is gone");
    return mover;
}

void FirstPersonController::UpdateMovement() {
    const MobileInput* controls = MobileInput::Instance();
    const JoystickWidget* stick = controls ? controls->joystick.Get() : nullptr;
    if (stick == nullptr) {
        missing_.Skipped(controls ? "the joystick of MobileInput is missing" : "there is no MobileInput");
        return;
    }
    CharacterMover* mover = Mover();
    if (mover == nullptr) return;
    const Vec2 input = stick->Value();
    const float dt = Clock::Main().DeltaTime();
    const Transform& body = GetTransform();
    mover->Move(dt * (input.x * moveSpeed * body.Right() + input.y * moveSpeed * body.Forward()));
}

void FirstPersonController::AddLook(Vec2 fingerMovement, float scale) {
    rotationX += fingerMovement.x * sensitivity * scale;
    rotationY = std::clamp(rotationY - fingerMovement.y * sensitivity * scale, -kPitchLimit, kPitchLimit);
}

void FirstPersonController::UpdateRotation() {
    const Clock& clock = Clock::Main();
    const float dt = clock.DeltaTime();
    // The time scale still applies, so a paused game (time scale 0) does not turn.
    const float lookScale = kLookReferenceFrameTime * clock.TimeScale();
    const Input& input = Input::Main();
    if (input.TouchCount() > 0) {
        // Every free finger adds its own drag, so two dragging fingers turn by the sum. Each finger's
        // hit test is made once and serves both the look and isAnyFingerOnButton.
        bool anyOnButton = false;
        for (int i = 0; i < input.TouchCount(); ++i) {
            const Touch touch = input.GetTouch(i);
            if (IsTouchOverButton(touch)) {
                anyOnButton = true;
                continue;
            }
            const Vec2 d = touch.deltaPosition;
            if (glm::dot(d, d) < kMinLookMovementSq) continue;
            AddLook(d, lookScale);
        }
        isAnyFingerOnButton = anyOnButton;
    }
    currentRotationX =
        math::SmoothTowards(currentRotationX, rotationX, rotationVelocityX, rotationSmoothTime, dt);
    currentRotationY =
        math::SmoothTowards(currentRotationY, rotationY, rotationVelocityY, rotationSmoothTime, dt);
    ApplyRotation();
}

void FirstPersonController::ApplyRotation() {
    GetTransform().LocalRotation(math::AngleAxis(currentRotationX, math::Up()));
    if (Camera* cam = playerCam.Get())
        cam->GetTransform().LocalRotation(math::AngleAxis(currentRotationY, math::Right()));
    else
        missing_.Skipped("'playerCam' is gone");
}

void FirstPersonController::AimAt(Vec3 worldPoint) {
    const Camera* cam = playerCam.Get();
    const Transform& body = GetTransform();
    const SceneObject* parent = Object()->Parent();
    // The eye may sit off the body's turning axis, so its place depends on the yaw: a few rounds
    // settle it.
    for (int round = 0; round < 4; ++round) {
        const Vec3 eye = cam ? cam->GetTransform().Position() : body.Position();
        Vec3 toPoint = worldPoint - eye;
        if (parent != nullptr) toPoint = parent->GetTransform().DirectionToLocal(toPoint);
        if (toPoint.x == 0 && toPoint.z == 0) break;  // straight up or down: any yaw will do
        const float yaw = std::atan2(toPoint.x, toPoint.z) * math::kRadToDeg;
        rotationX = currentRotationX + math::WrapDegrees(yaw - currentRotationX);
        currentRotationX = rotationX;
        ApplyRotation();
    }
    const Vec3 eye = cam ? cam->GetTransform().Position() : body.Position();
    const Vec3 inBody = body.DirectionToLocal(worldPoint - eye);
    const float level = std::sqrt(inBody.x * inBody.x + inBody.z * inBody.z);
    if (level > 0 || inBody.y != 0) {
        const float pitch = std::atan2(-inBody.y, level) * math::kRadToDeg;
        rotationY = currentRotationY = std::clamp(pitch, -kPitchLimit, kPitchLimit);
    }
    rotationVelocityX = rotationVelocityY = 0;
    ApplyRotation();
}

void FirstPersonController::UpdateJump() {
    const float dt = Clock::Main().DeltaTime();
    if (!isGrounded) {
        verticalVelocity -= gravity1 * dt;
    } else if (isJumping_bool) {
        isJumping_bool = false;
        Transform& body = GetTransform();
        body.Position(body.Position() + Vec3(0, jumpSpeed, 0));
        verticalVelocity = jumpSpeed;
    }
    if (!isAtStartPosition_bool) return;
    if (CharacterMover* mover = Mover()) mover->Move(Vec3(0, verticalVelocity * dt, 0));
}

void FirstPersonController::UpdateGrounded() {
    const CharacterMover* mover = characterController.Get();
    if (mover != nullptr && mover->IsGrounded()) {
        isGrounded = true;
        return;
    }
    isGrounded = false;
    isJumping_bool = false;
}

bool FirstPersonController::IsTouchOverButton(const Touch& touch) const {
    return AnyButtonUnder(touch.position);
}

bool FirstPersonController::IsAnyFingerOnButton() const {
    for (const Touch& touch : Input::Main().Touches())
        if (IsTouchOverButton(touch)) return true;
    return false;
}

bool FirstPersonController::IsPointerOverButton() const {
    // Nothing under the pointer has no button under it either: one hit test answers both.
    return AnyButtonUnder(Input::Main().MousePosition());
}

}  // namespace jw
