/*
 * Turns one pointer's drag into a stick value and moves the handle to show it. A down claims the
 * stick by pointer id, drags with that id set dragValue_ through DragTo, and its up, or disabling
 * the component, gives the stick back. The keyboard value is stored apart, so it shows again once
 * no pointer holds the stick.
 */
#include "platform/ui/JoystickWidget.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/log/Log.hpp"

namespace jw {

void JoystickWidget::Describe(TypeBuilder<JoystickWidget>& t) {
    t.Field("handleRange", &JoystickWidget::handleRange);
    t.Field("deadZone", &JoystickWidget::deadZone);
    t.Field("handle", &JoystickWidget::handle);
}

void JoystickWidget::OnCreate() {
    // Negated so that a NaN is reported too; Range() turns it into 1 as well.
    if (!(handleRange > 0))
        Log::Error(fmt::format("JoystickWidget '{}': handleRange {} must be positive; 1 is used",
                               Object()->Path(), handleRange),
                   this);
    if (Get<RectWidget>() == nullptr)
        Log::Error(
            fmt::format("JoystickWidget '{}' needs a RectWidget on its object to measure drags against",
                        Object()->Path()),
            this);
    if (handle) handleRest_ = handle->anchoredPosition;
}

Vec2 JoystickWidget::Value() const {
    // Nothing is rescaled past the dead zone: with deadZone 0.2, a length of 0.1 reads as zero and
    // 0.3 stays 0.3.
    if (dragPointer_) return glm::length(dragValue_) < deadZone ? Vec2(0, 0) : dragValue_;
    return keyboardValue_;
}

void JoystickWidget::SetKeyboardValue(Vec2 value) {
    // One non-finite axis zeroes both, as a NaN can pass through a clamp and end up in the
    // handle's position.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) value = {0, 0};
    keyboardValue_ = glm::clamp(value, Vec2(-1, -1), Vec2(1, 1));
    MoveHandle();
}

void JoystickWidget::DragTo(Vec2 screenPoint) {
    const RectWidget* rect = Get<RectWidget>();
    if (rect == nullptr) return;
    const UiRect r = rect->ScreenRect();
    const Vec2 reach = r.Size() * 0.5f * Range();
    if (reach.x <= 0 || reach.y <= 0) return;
    // With a 200 pixel wide rect and handleRange 1, reach.x is 100: a pointer 50 right of the
    // centre gives 0.5, one 300 right gives 3 and is cut to 1.
    Vec2 v = (screenPoint - r.Center()) / reach;
    if (glm::length(v) > 1) v = glm::normalize(v);
    dragValue_ = v;
    MoveHandle();
}

void JoystickWidget::MoveHandle() {
    RectWidget* h = handle.Get();
    const RectWidget* rect = Get<RectWidget>();
    if (h == nullptr || rect == nullptr) return;
    // Catches a handle assigned after OnCreate; the rest position must be taken before the first
    // write below, or it would include an offset.
    if (!handleRest_) handleRest_ = h->anchoredPosition;
    // Reference pixels, which is what the handle's anchored position is written in.
    const Vec2 reach = rect->ScreenRect().Size() * 0.5f * Range() / rect->ScaleFactor();
    // The handle follows the finger even inside the dead zone.
    const Vec2 shown = dragPointer_ ? dragValue_ : keyboardValue_;
    h->anchoredPosition = *handleRest_ + shown * reach;
}

void JoystickWidget::OnPointerDown(const PointerEvent& e) {
    if (dragPointer_) return;  // one finger steers; others resting on it change nothing
    dragPointer_ = e.pointerId;
    DragTo(e.position);
}

void JoystickWidget::OnDrag(const PointerEvent& e) {
    if (dragPointer_ == e.pointerId) DragTo(e.position);
}

void JoystickWidget::OnPointerUp(const PointerEvent& e) {
    if (dragPointer_ != e.pointerId) return;
    // Cleared before MoveHandle, which picks the value to show by it.
    dragPointer_.reset();
    dragValue_ = {0, 0};
    MoveHandle();
}

void JoystickWidget::OnDisable() {
    dragPointer_.reset();
    dragValue_ = {0, 0};
    MoveHandle();
}

}  // namespace jw
