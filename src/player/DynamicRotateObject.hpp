// DynamicRotateObject: turns a showcase model (a gun on display) slowly on its own and lets a
// one-finger swipe spin it. The spin follows how far the finger is from where it went down; after the
// finger lifts, the spin dies away while the slow turn goes on.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class DynamicRotateObject : public Component {
  public:
    static constexpr const char* kTypeName = "DynamicRotateObject";
    static void Describe(TypeBuilder<DynamicRotateObject>& t);

    void OnFrame() override;

    Vec3 baseRotationSpeed{0, 30, 0};
    Vec3 swipeRotationMultiplier{1, 1, 0};
    float returnSpeed = 2;
    Vec3 currentRotationSpeed{0, 0, 0};
    bool isSwiping = false;
    Vec2 startTouchPosition{0, 0};
    Vec2 currentTouchPosition{0, 0};

  private:
    void ReadSwipe();
};

}  // namespace jw
