// FirstPersonController: walks, turns and lifts the player's body. Walking follows the HUD's
// joystick, looking follows finger drags anywhere except over buttons (the yaw turns the body, the
// pitch its child camera, both smoothed; a drag turns the same at any frame rate), and a jump control
// lifts the body. The level's set-up places the body's parent at the start point; the controller
// first pulls the body onto it and only then lets it walk.
#pragma once

#include "platform/input/Touch.hpp"
#include "platform/physics/CharacterMover.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class FirstPersonController : public Component {
  public:
    static constexpr const char* kTypeName = "FirstPersonController";
    static void Describe(TypeBuilder<FirstPersonController>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    // Requests a jump; bound to the jump control. A request made in the air is dropped.
    void Jump() { isJumping_bool = true; }
    bool IsTouchOverButton(const Touch& touch) const;
    bool IsAnyFingerOnButton() const;
    bool IsPointerOverButton() const;
    // Kept for the scenes that call it; falling is part of the vertical step.
    void ApplyGravity() {}

    // Turns the view onto a world point at once, targets and smoothed angles alike, for bots and
    // tests (the driver's aim). The yaw taken is the one nearest the current yaw; the pitch is
    // clamped like a drag's.
    void AimAt(Vec3 worldPoint);

    void UpdateMovement();
    void UpdateRotation();
    void UpdateJump();

    float speed = 5;
    float moveSpeed = 50;
    // Degrees of turn per pixel of finger movement, times 1/60: 3 turns a 100-pixel drag by 5 degrees.
    float sensitivity = 3;
    float gravity = -9.81f;
    float rotationSmoothTime = 0.1f;
    float gravity1 = 20;
    float jumpSpeed = 0;
    float rotationX = 0;
    float rotationY = 0;
    float currentRotationX = 0;
    float currentRotationY = 0;
    float rotationVelocityX = 0;
    float rotationVelocityY = 0;
    float verticalVelocity = 0;
    Ref<CharacterMover> characterController;
    Ref<Camera> playerCam;
    Ref<RichText> sensitivityInputText;
    Ref<Text> newSensitivityText;
    bool isAnyFingerOnButton = false;
    bool isGrounded = true;
    bool isJumping_bool = false;
    bool isAtStartPosition_bool = false;

  private:
    Routine InitializingPosition();
    void UpdateGrounded();
    // Turns the targets by a finger's movement in pixels times `sensitivity` times `scale`.
    void AddLook(Vec2 fingerMovement, float scale);
    void ApplyRotation();
    CharacterMover* Mover();
    MissingReferences missing_{this};
};

}  // namespace jw
