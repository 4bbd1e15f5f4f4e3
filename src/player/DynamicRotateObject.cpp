/*
 * Turns an object each frame, either by the finger's spin alone or by the slow base turn plus what
 * is left of that spin. OnFrame() reads the first touch before it picks a branch, so isSwiping and
 * currentRotationSpeed are up to date. The speed set by the last drag stays in
 * currentRotationSpeed, and that is what dies away after the finger lifts.
 */
#include "player/DynamicRotateObject.hpp"

#include "platform/input/Input.hpp"
#include "platform/math/Math.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

// Squared, to compare with a dot product without a square root: a spin slower than 1e-5 counts as
// stopped.
constexpr float kStillSpinSq = 1e-10f;

}  // namespace

void DynamicRotateObject::Describe(TypeBuilder<DynamicRotateObject>& t) {
    t.Field("baseRotationSpeed", &DynamicRotateObject::baseRotationSpeed);
    t.Field("swipeRotationMultiplier", &DynamicRotateObject::swipeRotationMultiplier);
    t.Field("returnSpeed", &DynamicRotateObject::returnSpeed);
    t.Field("currentRotationSpeed", &DynamicRotateObject::currentRotationSpeed);
    t.Field("isSwiping", &DynamicRotateObject::isSwiping);
    t.Field("startTouchPosition", &DynamicRotateObject::startTouchPosition);
    t.Field("currentTouchPosition", &DynamicRotateObject::currentTouchPosition);
}

void DynamicRotateObject::ReadSwipe() {
    const Input& input = Input::Main();
    if (input.TouchCount() == 0) return;
    const Touch touch = input.GetTouch(0);  // one finger steers; the others are ignored
    switch (touch.phase) {
        case TouchPhase::Began:
            isSwiping = true;
            startTouchPosition = touch.position;
            break;
        case TouchPhase::Moved:
            if (!isSwiping) break;
            currentTouchPosition = touch.position;
            // Measured from where the touch began, so a finger held still keeps its last speed.
            // With multipliers of 1, an offset of x 50, y 20 gives (20, -50, 0).
            currentRotationSpeed =
                Vec3((touch.position.y - startTouchPosition.y) * swipeRotationMultiplier.x,
                     -(touch.position.x - startTouchPosition.x) * swipeRotationMultiplier.y, 0);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            isSwiping = false;
            break;
        case TouchPhase::Stationary:
            break;
    }
}

void DynamicRotateObject::OnFrame() {
    ReadSwipe();
    const float dt = Clock::Main().DeltaTime();
    Transform& t = GetTransform();
    if (isSwiping) {
        // The slow turn waits while the finger steers.
        t.RotateLocal(currentRotationSpeed * dt);
        return;
    }
    if (glm::dot(currentRotationSpeed, currentRotationSpeed) >= kStillSpinSq) {
        // At returnSpeed 2 a frame of 0.1 s removes a fifth of the spin. The clamp keeps a long
        // frame from overshooting zero and reversing it.
        currentRotationSpeed += (Vec3(0) - currentRotationSpeed) * math::Clamp01(returnSpeed * dt);
        t.RotateLocal(currentRotationSpeed * dt);
    }
    t.RotateLocal(baseRotationSpeed * dt);
}

}  // namespace jw
