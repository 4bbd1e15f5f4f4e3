#include "platform/math/Smoothing.hpp"

#include <algorithm>

namespace jw::math {

float SmoothTowards(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (!(deltaTime > 0)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    // The exact solution of the critically damped spring, with exp(-x) replaced by a rational
    // approximation that is accurate for the step sizes of a frame and never negative.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // The approximation can carry a large step past the target; stop there instead.
    const bool wasBelow = target - current > 0.0f;
    const bool isAbove = result > target;
    if (change != 0.0f && wasBelow == isAbove) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace jw::math
