// An on-screen stick: a two-axis value in -1..1. A pointer that goes down on it drags it: the value is
// the pointer's offset from the rect's centre over (half the size x handleRange), kept inside the unit
// circle, and the handle follows; the release recentres it. When no pointer drags, a non-zero
// keyboard value (WASD on the desktop) stands in. The joystick needs a raycast-target graphic on its
// object or a child to be hit; the handle should be a child anchored at its centre.
#pragma once

#include <optional>

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectWidget.hpp"

namespace jw {

class JoystickWidget : public Component, public PointerHandler {
  public:
    static constexpr const char* kTypeName = "JoystickWidget";
    float handleRange = 1;
    float deadZone = 0;  // values shorter than this read as 0
    Ref<RectWidget> handle;

    static void Describe(TypeBuilder<JoystickWidget>& t);

    Vec2 Value() const;
    bool IsDragging() const { return dragPointer_.has_value(); }
    // Each axis -1..1; {0, 0} hands the joystick back to the pointer.
    void SetKeyboardValue(Vec2 value);

    void OnCreate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

  private:
    void DragTo(Vec2 screenPoint);
    void MoveHandle();
    float Range() const { return handleRange > 0 ? handleRange : 1.0f; }

    std::optional<int> dragPointer_;
    Vec2 dragValue_{0, 0};
    Vec2 keyboardValue_{0, 0};
    std::optional<Vec2> handleRest_;
};

}  // namespace jw
