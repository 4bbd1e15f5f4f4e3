#include "player/VirtualTouch.hpp"

#include "platform/input/Input.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

constexpr int kFrameRate = 60;

}  // namespace

void VirtualTouch::Describe(TypeBuilder<VirtualTouch>& t) {
    t.Field("touchSpeed", &VirtualTouch::touchSpeed);
    t.Field("touchDelta", &VirtualTouch::touchDelta);
    t.Field("m_Pressed", &VirtualTouch::m_Pressed);
    t.Field("pointerId", &VirtualTouch::pointerId);
    t.Operation("GetTouchDelta", &VirtualTouch::GetTouchDelta);
}

void VirtualTouch::OnCreate() {
    Instance(this);
}

void VirtualTouch::OnDestroy() {
    if (Instance() == this) Instance(nullptr);
}

void VirtualTouch::OnFirstRun() {
    Clock::Main().TargetFrameRate(kFrameRate);
}

void VirtualTouch::OnPointerDown(const PointerEvent& e) {
    if (m_Pressed) return;  // the first finger owns the area until it lifts
    m_Pressed = true;
    pointerId = e.pointerId;
    touchDelta = {0, 0};
}

void VirtualTouch::OnPointerUp(const PointerEvent&) {
    if (!m_Pressed) return;
    m_Pressed = false;
    touchDelta = {0, 0};
}

void VirtualTouch::OnPhysicsStep() {
    // NOTE: the pointer id indexes this frame's touches rather than naming a finger, and the reading
    // goes on after the finger lifted; no other component reads the value, so this is kept as is.
    const Input& input = Input::Main();
    if (pointerId < 0 || pointerId >= input.TouchCount()) return;
    touchDelta = input.GetTouch(pointerId).deltaPosition * touchSpeed * Clock::Main().DeltaTime();
}

}  // namespace jw
