// Critically damped smoothing: a value that follows a moving target like a spring that neither
// oscillates nor overshoots. Used where a raw input would jerk the view (the look of the player's
// camera). The caller carries the velocity from step to step.
#pragma once

namespace jw::math {

// Moves `current` towards `target` over one step of `deltaTime` seconds and returns the new value.
// `smoothTime` is roughly the time to cover most of the way: from rest, a step input is within 1% of
// its target after about four smooth times. `velocity` is read and updated. A step of 0 or less
// changes nothing (the velocity included); smooth times below 0.0001 s are taken as 0.0001 s.
float SmoothTowards(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace jw::math
