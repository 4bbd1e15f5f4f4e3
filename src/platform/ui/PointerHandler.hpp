// What a component implements to take pointers (fingers, or the mouse acting as one) from the event
// system: the down on it, every drag of that pointer, and its up, wherever the pointer has gone since.
#pragma once

#include "platform/math/Math.hpp"

namespace jw {

class SceneObject;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};  // screen pixels, origin at the bottom-left
    Vec2 delta{0, 0};     // since this pointer's last event
    // The object whose handlers would take a down at this position now: a button compares it with its
    // own object to tell a release over it from one elsewhere. Null over nothing and on a cancel.
    SceneObject* over = nullptr;
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace jw
