// VirtualTouch: a drag area that measures how far its finger moves per physics step, scaled by
// touchSpeed. It also holds the game at 60 frames per second from its first frame on.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace jw {

class VirtualTouch : public Component, public PointerHandler, public SingleInstance<VirtualTouch> {
  public:
    static constexpr const char* kTypeName = "VirtualTouch";
    static void Describe(TypeBuilder<VirtualTouch>& t);
    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstRun() override;
    void OnPhysicsStep() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    Vec2 GetTouchDelta() const { return touchDelta; }

    float touchSpeed = 5.6f;
    Vec2 touchDelta{0, 0};
    bool m_Pressed = false;
    int32_t pointerId = 0;
};

}  // namespace jw
