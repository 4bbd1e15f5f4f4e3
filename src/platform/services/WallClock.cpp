#include "platform/services/WallClock.hpp"

#include <atomic>
#include <ctime>

namespace jw {

namespace {
std::atomic<int64_t> gOffsetTicks{0};
}  // namespace

WallClock::TimePoint WallClock::Now() {
    return std::chrono::system_clock::now() + Offset();
}

void WallClock::Advance(Duration by) {
    gOffsetTicks += by.count();
}

void WallClock::Reset() {
    gOffsetTicks = 0;
}

WallClock::Duration WallClock::Offset() {
    return Duration(gOffsetTicks.load());
}

std::string WallClock::Format(TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64] = {};
    // %c is the locale's own date and time form; the game runs in the "C" locale unless told otherwise.
    const size_t n = std::strftime(text, sizeof text, "%c", &local);
    return std::string(text, n);
}

int64_t WallClock::ToSeconds(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

WallClock::TimePoint WallClock::FromSeconds(int64_t seconds) {
    return TimePoint(std::chrono::duration_cast<Duration>(std::chrono::seconds(seconds)));
}

}  // namespace jw
