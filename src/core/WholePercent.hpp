// How the game shows a whole percentage: rounded with halves to the even neighbour, in plain decimal
// digits, followed by "%" (12.5 shows 12%, 37.5 shows 38%).
#pragma once

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace jw {

inline std::string WholePercent(float value) {
    const float whole = std::nearbyint(value);
    // Only values that fit an int go through one (no "-0", and no undefined conversion of a huge one).
    if (std::abs(whole) < 2.0e9f) {
        // Shown every frame: the plain integer formatter, not a format string.
        const fmt::format_int digits(static_cast<int>(whole));
        std::string out(digits.data(), digits.size());
        out += '%';
        return out;
    }
    return fmt::format("{}%", whole);
}

}  // namespace jw
