/*
 * Works out the canvas's scale. ScaleFactor() keeps its last answer with the inputs behind it and
 * calls Scale() only when one changes. A reference size that isn't positive is logged at creation
 * and gives 1.
 */
#include "platform/ui/Canvas.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/ui/Screen.hpp"

namespace jw {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Range(0, 1)
        .Doc("how the UI scales: 0 with the screen's width, 1 with its height, between on a log scale");
    t.Field("sortOrder", &Canvas::sortOrder);
}

void Canvas::OnCreate() {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        Log::Error(
            fmt::format("Canvas '{}': referenceResolution {}x{} must be positive; the UI is drawn unscaled",
                        Object()->Path(), referenceResolution.x, referenceResolution.y),
            this);
}

float Canvas::ScaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const Vec2 screen = Screen::Size();
    const Vec4 from(screen, referenceResolution);
    // The reference is positive here, so the initial zeros in scaledFrom_ can't match and the
    // first call computes.
    if (from == scaledFrom_ && matchWidthOrHeight == scaledMatch_) return scale_;
    scaledFrom_ = from;
    scaledMatch_ = matchWidthOrHeight;
    scale_ = Scale(screen);
    return scale_;
}

// Blending logarithms lets opposite ratios cancel: 1920x1080 on a 3840x540 screen at 0.5 gives 1
// and -1, midpoint 0, factor 1; a plain average would give 1.25.
float Canvas::Scale(Vec2 screen) const {
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(math::Lerp(byWidth, byHeight, math::Clamp01(matchWidthOrHeight)));
}

UiRect Canvas::ScreenRect() const {
    return UiRect{0, 0, Screen::Size().x, Screen::Size().y};
}

}  // namespace jw
