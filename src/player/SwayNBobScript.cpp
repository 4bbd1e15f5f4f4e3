/*
 * Builds a target position and rotation for the gun each frame and eases the object's local
 * transform towards them. OnFrame's order matters: GetInput fills the walk and look values, the
 * sway and bob steps turn them into offsets, and CompositePositionRotation adds these up last.
 * BobOffset also advances speedCurve, the phase that BobRotation reads, so swapping the two would
 * tilt the gun by the previous frame's phase. The shake switch only affects the final step.
 */
#include "player/SwayNBobScript.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

constexpr float kMinWalkLength = 0.00001f;
constexpr float kWalkingSq = 1e-10f;
constexpr float kIdlePhasePerFrame = 0.01f;

}  // namespace

void SwayNBobScript::Describe(TypeBuilder<SwayNBobScript>& t) {
    t.Field("step", &SwayNBobScript::step);
    t.Field("maxStepDistance", &SwayNBobScript::maxStepDistance);
    t.Field("swayPos", &SwayNBobScript::swayPos);
    t.Field("rotationStep", &SwayNBobScript::rotationStep);
    t.Field("maxRotationStep", &SwayNBobScript::maxRotationStep);
    t.Field("swayEulerRot", &SwayNBobScript::swayEulerRot);
    t.Field("smooth", &SwayNBobScript::smooth);
    t.Field("smoothRot", &SwayNBobScript::smoothRot);
    t.Field("speedCurve", &SwayNBobScript::speedCurve);
    t.Field("travelLimit", &SwayNBobScript::travelLimit);
    t.Field("bobLimit", &SwayNBobScript::bobLimit);
    t.Field("bobPosition", &SwayNBobScript::bobPosition);
    t.Field("bobExaggeration", &SwayNBobScript::bobExaggeration);
    t.Field("multiplier", &SwayNBobScript::multiplier);
    t.Field("bobEulerRotation", &SwayNBobScript::bobEulerRotation);
    t.Field("shakeDuration", &SwayNBobScript::shakeDuration);
    t.Field("shakeMagnitude", &SwayNBobScript::shakeMagnitude);
    t.Field("isShaking", &SwayNBobScript::isShaking);
    t.Field("walkInput", &SwayNBobScript::walkInput);
    t.Field("lookInput", &SwayNBobScript::lookInput);
    t.Operation("EnablingShake", &SwayNBobScript::EnablingShake);
    t.Operation("DisblingShake", &SwayNBobScript::DisblingShake);
}

void SwayNBobScript::OnFrame() {
    GetInput();
    Sway();
    SwayRotation();
    BobOffset();
    BobRotation();
    CompositePositionRotation();
}

void SwayNBobScript::GetInput() {
    const Input& input = Input::Main();
    const Vec2 walk(input.Axis(InputAxis::Horizontal), input.Axis(InputAxis::Vertical));
    // Normalizing keeps only the direction: (0.3, 0.4) becomes (0.6, 0.8), so a slight push bobs
    // like a full one. The length test comes first because normalizing a zero vector divides by
    // zero.
    walkInput = glm::length(walk) > kMinWalkLength ? glm::normalize(walk) : Vec2(0, 0);
    lookInput = Vec2(input.Axis(InputAxis::MouseX), input.Axis(InputAxis::MouseY));
}

// The minus sign makes the gun trail the view. With step 0.01 and a limit of 0.06, a look movement
// of 3 gives -0.03, while 10 gives -0.1 and is held at -0.06. The limit must not be negative, or
// std::clamp gets its bounds reversed.
void SwayNBobScript::Sway() {
    swayPos = Vec3(std::clamp(-lookInput.x * step, -maxStepDistance, maxStepDistance),
                   std::clamp(-lookInput.y * step, -maxStepDistance, maxStepDistance), 0);
}

void SwayNBobScript::SwayRotation() {
    // Horizontal look movement turns and rolls the gun by the same angle.
    const float sideways = std::clamp(-lookInput.x * rotationStep, -maxRotationStep, maxRotationStep);
    swayEulerRot =
        Vec3(std::clamp(-lookInput.y * rotationStep, -maxRotationStep, maxRotationStep), sideways, sideways);
}

// Walking input changes the pace of the phase: with bobExaggeration 10, a 0.02 s frame and
// vertical at 1, it advances by 0.2 + 0.01 = 0.21. Without input it advances by 0.01, so one idle
// cycle takes about 628 frames whatever their length.
void SwayNBobScript::BobOffset() {
    const Input& input = Input::Main();
    const float horizontal = input.Axis(InputAxis::Horizontal);
    const float vertical = input.Axis(InputAxis::Vertical);
    // The fixed 0.01 per frame keeps the idle bob turning while the player stands still.
    speedCurve += Clock::Main().DeltaTime() * (horizontal + vertical) * bobExaggeration + kIdlePhasePerFrame;
    bobPosition.x = std::cos(speedCurve) * bobLimit.x - walkInput.x * travelLimit.x;
    bobPosition.y = std::sin(speedCurve) * bobLimit.y - vertical * travelLimit.y;
    bobPosition.z = -walkInput.y * travelLimit.z;
}

void SwayNBobScript::BobRotation() {
    const bool walking = glm::dot(walkInput, walkInput) >= kWalkingSq;
    // The doubled phase makes the gun nod twice for each swing of yaw and roll. Standing still
    // keeps half of this nod and drops the other two angles.
    const float pitch = multiplier.x * std::sin(2 * speedCurve);
    bobEulerRotation.x = walking ? pitch : pitch / 2;
    bobEulerRotation.y = walking ? multiplier.y * std::cos(speedCurve) : 0;
    bobEulerRotation.z = walking ? multiplier.z * std::cos(speedCurve) * walkInput.x : 0;
}

Vec3 SwayNBobScript::RandomInUnitSphere() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Points are drawn in the surrounding cube and redrawn when outside the sphere, which keeps
    // them evenly spread: (0.9, 0.9, 0.9) has a squared length of 2.43 and is rejected. About half
    // of the draws pass, so the loop ends quickly.
    while (true) {
        const Vec3 p(unit(random_), unit(random_), unit(random_));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

void SwayNBobScript::CompositePositionRotation() {
    Vec3 targetPosition = swayPos + bobPosition;
    // The right-hand rotation applies first, so the bob happens within the swayed frame; the shake
    // below is multiplied on the left and turns the combined result.
    Quat targetRotation = math::Euler(swayEulerRot) * math::Euler(bobEulerRotation);
    if (isShaking) {
        targetPosition += RandomInUnitSphere() * shakeMagnitude;
        targetRotation = math::Euler(RandomInUnitSphere() * shakeMagnitude) * targetRotation;
    }
    const float dt = Clock::Main().DeltaTime();
    Transform& t = GetTransform();
    // Moves a share of the remaining way: 0.02 s times smooth 10 covers 20 percent. The upper
    // bound stops a long frame, such as 0.5 s giving 5, from overshooting the target.
    t.LocalPosition(glm::mix(t.LocalPosition(), targetPosition, std::clamp(dt * smooth, 0.0f, 1.0f)));
    t.LocalRotation(glm::slerp(t.LocalRotation(), targetRotation, std::clamp(dt * smoothRot, 0.0f, 1.0f)));
}

float SwayNBobScript::curveSin() const {
    return std::sin(speedCurve);
}

float SwayNBobScript::curveCos() const {
    return std::cos(speedCurve);
}

}  // namespace jw
