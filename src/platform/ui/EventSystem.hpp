// Routes pointers to the UI. Each frame, after input is latched, it turns this frame's touches (the
// mouse among them when it acts as finger 0) into pointer down, drag and up per finger. A down goes to
// the topmost raycast target under the point and from there up its parents to the first object with
// running pointer handlers (buttons, joysticks, game components); that pointer keeps talking to those
// handlers until it goes up, wherever it moves. A topmost target with no handler above it swallows the
// pointer, so a panel blocks what is under it.
//
// Topmost first means: canvases by sortOrder, higher first (later in the scene first among equals),
// then within a canvas the reverse of scene order, since later elements draw on top.
#pragma once

#include <map>
#include <vector>

#include "platform/base/Handle.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/HitTargets.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace jw {

class Graphic;
class Component;
class SceneObject;

class EventSystem final : public EngineSystem {
  public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system game code asks (the last one made that still exists); null when there is none.
    static EventSystem* Current();

    void OnPointerEvents() override;
    void OnSceneUnloading(Scene& scene) override;

    // Every raycast target under a screen point, topmost first.
    std::vector<Graphic*> HitTest(Vec2 screenPoint) const;
    // The topmost raycast target's object under the pointer's latest position; null when none, or when
    // the pointer is unknown. A pointer stays known for the frame in which it went up.
    SceneObject* WidgetUnder(int pointerId) const;
    bool IsPointerOverWidget(int pointerId) const { return WidgetUnder(pointerId) != nullptr; }
    // The object whose handlers took this pointer's down, while it is down.
    SceneObject* PointerTarget(int pointerId) const;

    // The driver's way in, routed exactly as real input is. Each returns the object whose handlers
    // took the event, or null. A down for a pointer that is already down cancels the old one first.
    SceneObject* PointerDown(int pointerId, Vec2 position);
    SceneObject* PointerDrag(int pointerId, Vec2 position);
    SceneObject* PointerUp(int pointerId, Vec2 position);
    // Ends a pointer without a press (the platform took the finger away).
    SceneObject* PointerCancel(int pointerId, Vec2 position);

  private:
    struct Pointer {
        Vec2 position{0, 0};
        bool down = false;
        Ref<SceneObject> target;
        std::vector<Ref<Component>> handlers;
    };
    using HandlerFn = void (PointerHandler::*)(const PointerEvent&);

    SceneObject* TopmostUnder(Vec2 screenPoint) const;
    // From a hit up to its canvas: the first object with running handlers, and those handlers.
    static SceneObject* HandlerObject(SceneObject* hit, std::vector<Ref<Component>>* handlers);
    SceneObject* Finish(int pointerId, Vec2 position, bool canceled);
    static void Deliver(const std::vector<Ref<Component>>& handlers, HandlerFn fn, const PointerEvent& e);

    std::map<int, Pointer> pointers_;
    // The widgets the hit test walks and their rects, kept from one test to the next.
    mutable HitTargets targets_;
};

}  // namespace jw
