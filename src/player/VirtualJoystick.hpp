// VirtualJoystick: a drag joystick of the HUD's own. The pointer's place inside the widget's rectangle
// gives a two-axis value; with the rectangle's pivot at its lower-left corner the rectangle maps onto
// -1..1 on each axis, kept inside the unit circle. Lifting the pointer recentres it.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectWidget.hpp"

namespace jw {

class VirtualJoystick : public Component, public PointerHandler, public SingleInstance<VirtualJoystick> {
  public:
    static constexpr const char* kTypeName = "VirtualJoystick";
    static void Describe(TypeBuilder<VirtualJoystick>& t);
    void OnCreate() override;
    void OnDestroy() override;
    void OnPointerDown(const PointerEvent& e) override { OnDrag(e); }
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    Vec2 GetInput() const { return inputVector; }

    Ref<RectWidget> joystickTransform;
    Vec2 inputVector{0, 0};
};

}  // namespace jw
