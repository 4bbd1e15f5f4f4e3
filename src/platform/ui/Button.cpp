/*
 * Turns pointer events into listener calls. OnPointerDown records the pointer's id in pressedBy_
 * and OnPointerUp ignores ids not recorded there, so a press needs both halves. Press() bypasses
 * the pointers but shares Fire with them.
 */
#include "platform/ui/Button.hpp"

#include <algorithm>

namespace jw {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("targetGraphic", &Button::targetGraphic);
    t.Field("onPress", &Button::onPress);
    t.Field("onPointerDown", &Button::onPointerDown);
    t.Field("onPointerUp", &Button::onPointerUp);
}

void Button::AddPressListener(std::function<void()> listener) {
    if (listener) pressCode_.push_back(std::move(listener));
}

void Button::AddPointerDownListener(std::function<void()> listener) {
    if (listener) downCode_.push_back(std::move(listener));
}

void Button::AddPointerUpListener(std::function<void()> listener) {
    if (listener) upCode_.push_back(std::move(listener));
}

void Button::RemoveCodeListeners() {
    pressCode_.clear();
    downCode_.clear();
    upCode_.clear();
}

Graphic* Button::TargetGraphic() const {
    return targetGraphic ? targetGraphic.Get() : Get<Graphic>();
}

void Button::Fire(const std::vector<OperationCall>& wired, const Callbacks& code, std::string_view listener) {
    // Copies: a listener may add listeners, or rewire the button, while these run.
    const std::vector<OperationCall> calls = wired;
    const Callbacks callbacks = code;
    for (const OperationCall& call : calls) call.Invoke(*this, listener);
    for (const auto& callback : callbacks) callback();
}

void Button::Press() {
    if (!interactable || !IsRunning()) return;
    Fire(onPress, pressCode_, "onPress");
}

void Button::OnPointerDown(const PointerEvent& e) {
    if (!interactable) return;
    // An id is kept once, so the single erase on release fully lets go of it.
    if (std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId) == pressedBy_.end())
        pressedBy_.push_back(e.pointerId);
    Fire(onPointerDown, downCode_, "onPointerDown");
}

void Button::OnPointerUp(const PointerEvent& e) {
    auto it = std::find(pressedBy_.begin(), pressedBy_.end(), e.pointerId);
    if (it == pressedBy_.end()) return;  // went down while not interactable, or before a hide
    // Erased before the interactable check, so a button switched off while held doesn't look
    // pressed when switched on again.
    pressedBy_.erase(it);
    if (!interactable) return;
    Fire(onPointerUp, upCode_, "onPointerUp");
    // Checked again because the up listeners may have disabled or hidden the button; a canceled
    // pointer arrives with a null over and presses nothing.
    if (e.over == Object() && interactable && IsRunning()) Fire(onPress, pressCode_, "onPress");
}

// A component that isn't running is sent no pointer up, so ids left here would keep the button
// looking pressed once shown again.
void Button::OnDisable() {
    pressedBy_.clear();
}

}  // namespace jw
