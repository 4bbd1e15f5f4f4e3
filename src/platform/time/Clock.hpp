// The game clock: scaled and unscaled time, the frame times, the time scale (0 freezes scaled time and
// with it physics steps, scaled waits and delayed calls), the largest frame time, the fixed physics step
// and the target frame rate. Times are kept as doubles and handed to game code as 32-bit floats.
#pragma once

#include <cstdint>

namespace jw {

class Clock {
  public:
    static Clock& Main();

    // Starts a frame that lasted `rawSeconds` of real time; returns the scaled frame time.
    float BeginFrame(double rawSeconds);
    void Reset();

    float TimeScale() const { return timeScale_; }
    void TimeScale(float scale);

    float Time() const { return static_cast<float>(time_); }
    float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
    double TimeD() const { return time_; }
    double UnscaledTimeD() const { return unscaledTime_; }
    // Inside a physics step these read the fixed step, as the step's hooks expect.
    float DeltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    uint64_t Frame() const { return frame_; }

    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void MaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void FixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }
    // -1: as fast as the display allows.
    int TargetFrameRate() const { return targetFrameRate_; }
    void TargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // How many fixed steps the scaled time of this frame has made due.
    int TakePhysicsSteps();
    void InPhysicsStep(bool inside) { inPhysicsStep_ = inside; }

  private:
    float timeScale_ = 1;
    double time_ = 0;
    double unscaledTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    uint64_t frame_ = 0;
    float maximumDeltaTime_ = 0.1f;
    float fixedDeltaTime_ = 0.02f;
    double physicsAccumulator_ = 0;
    int targetFrameRate_ = -1;
    bool inPhysicsStep_ = false;
};

}  // namespace jw
