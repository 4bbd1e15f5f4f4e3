// SwayNBobScript: gives the gun in the player's view its life. Every frame it moves its own object
// (the carrier of the gun models in front of the camera): the gun lags against look movement (sway),
// bobs and tilts while walking, keeps a slow idle bob when standing, and jitters while the water runs
// (shake). Only the bob phase, the local position and the local rotation carry over between frames.
#pragma once

#include <random>

#include "platform/math/Math.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class SwayNBobScript : public Component {
  public:
    static constexpr const char* kTypeName = "SwayNBobScript";
    static void Describe(TypeBuilder<SwayNBobScript>& t);

    void OnFrame() override;

    void GetInput();
    void Sway();
    void SwayRotation();
    void BobOffset();
    void BobRotation();
    void CompositePositionRotation();

    void EnablingShake() { isShaking = true; }
    void DisblingShake() { isShaking = false; }

    float curveSin() const;
    float curveCos() const;

    float step = 0.01f;
    float maxStepDistance = 0.06f;
    Vec3 swayPos{0, 0, 0};
    float rotationStep = 4;
    float maxRotationStep = 5;
    Vec3 swayEulerRot{0, 0, 0};
    float smooth = 10;
    float smoothRot = 12;
    float speedCurve = 0;
    Vec3 travelLimit{0.025f, 0.025f, 0.025f};
    Vec3 bobLimit{0.01f, 0.01f, 0.01f};
    Vec3 bobPosition{0, 0, 0};
    float bobExaggeration = 0;
    Vec3 multiplier{0, 0, 0};
    Vec3 bobEulerRotation{0, 0, 0};
    float shakeDuration = 0.1f;
    float shakeMagnitude = 0.02f;
    bool isShaking = false;
    Vec2 walkInput{0, 0};
    Vec2 lookInput{0, 0};

  private:
    Vec3 RandomInUnitSphere();

    // Seeded alike in every run, so headless runs repeat exactly.
    std::mt19937 random_{0x5eed5u};
};

}  // namespace jw
