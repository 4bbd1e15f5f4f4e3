/*
 * Converts the pointer's screen position into a stick value that stays until the next drag or
 * release. A press goes through OnDrag too, so it sets the value before the pointer moves.
 */
#include "player/VirtualJoystick.hpp"

#include "platform/log/Log.hpp"

namespace jw {

namespace {}  // namespace

void VirtualJoystick::Describe(TypeBuilder<VirtualJoystick>& t) {
    t.Field("joystickTransform", &VirtualJoystick::joystickTransform);
    t.Field("inputVector", &VirtualJoystick::inputVector);
    t.Operation("GetInput", &VirtualJoystick::GetInput);
}

void VirtualJoystick::OnCreate() {
    Instance(this);
    joystickTransform = Get<RectWidget>();
    if (!joystickTransform)
        Log::Error("VirtualJoystick needs a RectWidget on its object to measure drags", this);
}

void VirtualJoystick::OnDestroy() {
    if (Instance() == this) Instance(nullptr);
}

void VirtualJoystick::OnDrag(const PointerEvent& e) {
    const RectWidget* rect = joystickTransform.Get();
    if (rect == nullptr) return;
    const float scale = rect->ScaleFactor();
    const UiRect screen = rect->ScreenRect();
    // The rectangle's own units are reference pixels measured from its pivot; a rectangle without
    // area has no such space, and the value stays.
    if (!(scale > 0) || !(screen.width > 0) || !(screen.height > 0)) return;
    // With the pivot at (0, 0), a 200-pixel square starting at (100, 100) and scale 2, a pointer
    // at (250, 200) is at local (75, 50) of 100, which gives (0.5, 0).
    const Vec2 pivotOnScreen = screen.Min() + rect->pivot * screen.Size();
    const Vec2 local = (e.position - pivotOnScreen) / scale;
    const Vec2 size = screen.Size() / scale;
    const Vec2 p = local / size;
    Vec2 value(2 * p.x - 1, 2 * p.y - 1);
    // Limits corners and drags beyond the rectangle to length 1 while keeping their direction: (1,
    // 1) becomes about (0.71, 0.71).
    if (glm::length(value) > 1) value = glm::normalize(value);
    inputVector = value;
}

void VirtualJoystick::OnPointerUp(const PointerEvent&) {
    inputVector = {0, 0};
}

}  // namespace jw
