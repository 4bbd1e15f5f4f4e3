#include "platform/time/Clock.hpp"

#include <algorithm>
#include <cmath>

namespace jw {

Clock& Clock::Main() {
    static Clock clock;
    return clock;
}

void Clock::Reset() {
    *this = Clock();
}

void Clock::TimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) scale = 0;
    timeScale_ = scale;
}

float Clock::BeginFrame(double rawSeconds) {
    if (!std::isfinite(rawSeconds) || rawSeconds < 0) rawSeconds = 0;
    const double unscaled = std::min(rawSeconds, static_cast<double>(maximumDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaled;
    time_ += static_cast<double>(deltaTime_);
    physicsAccumulator_ += static_cast<double>(deltaTime_);
    ++frame_;
    return deltaTime_;
}

int Clock::TakePhysicsSteps() {
    // Steps are fixed in scaled time, so a time scale of 0 makes none and 2 makes twice as many.
    const double fixed = fixedDeltaTime_;
    if (fixed <= 0) return 0;
    int steps = 0;
    while (physicsAccumulator_ + 1e-7 >= fixed && steps < 16) {
        physicsAccumulator_ -= fixed;
        ++steps;
    }
    if (steps == 16) physicsAccumulator_ = 0;  // never spiral: drop what a stalled frame left behind
    return steps;
}

}  // namespace jw
