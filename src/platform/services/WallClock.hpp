// WallClock: the local date and time that services reckon with (ad expiry, reminder fire times, review
// quotas). It follows the system clock, moved by an offset that tests and the driver set, so a day can
// pass in a step. Readable from any thread.
#pragma once

#include <chrono>
#include <string>

namespace jw {

class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = std::chrono::system_clock::duration;

    static TimePoint Now();
    // Moves the clock by `by` (forward when positive); moves add up.
    static void Advance(Duration by);
    // Puts the clock back on the system's time.
    static void Reset();
    static Duration Offset();

    // The platform's default form of a local date and time ("Thu Dec 24 04:20:00 2026" here).
    static std::string Format(TimePoint t);
    // Whole seconds since the epoch, as files keep it, and back.
    static int64_t ToSeconds(TimePoint t);
    static TimePoint FromSeconds(int64_t seconds);
};

}  // namespace jw
