#include "platform/ui/EventSystem.hpp"

#include <algorithm>
#include <typeinfo>

#include "platform/input/Input.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"

namespace jw {

namespace {
EventSystem* current = nullptr;

// Whether a component takes pointers, remembered by its concrete type: a cast to the handler interface
// that fails searches the component's whole class tree, and the climb from a hit to its canvas asks it
// of every component on the way (on a panel over open screen, at every frame of a drag).
bool TakesPointers(Component* c) {
    struct Seen {
        const std::type_info* type;
        bool is;
    };
    constexpr unsigned kKinds = 16;
    static Seen seen[kKinds] = {};
    static unsigned next = 0;
    const std::type_info* type = &typeid(*c);
    for (const Seen& s : seen)
        if (s.type == type) return s.is;
    const bool is = dynamic_cast<PointerHandler*>(c) != nullptr;
    seen[next++ % kKinds] = {type, is};
    return is;
}
}  // namespace

EventSystem::EventSystem() {
    current = this;
}

EventSystem::~EventSystem() {
    if (current == this) current = nullptr;
}

EventSystem* EventSystem::Current() {
    return current;
}

void EventSystem::OnSceneUnloading(Scene&) {
    pointers_.clear();
}

void EventSystem::OnPointerEvents() {
    std::erase_if(pointers_, [](const auto& entry) { return !entry.second.down; });
    // A copy: handlers may run anything, the driver's entry points included.
    const std::vector<Touch> touches = Input::Main().Touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerDrag(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId, t.position);
                break;
        }
    }
}

std::vector<Graphic*> EventSystem::HitTest(Vec2 screenPoint) const {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return {};
    struct Hit {
        Graphic* graphic;
        int sortOrder;
        size_t canvasIndex;
        size_t index;
    };
    std::vector<Hit> hits;
    targets_.Refresh(*scene);
    for (const HitTargets::Target& t : targets_.Targets()) {
        // The kept rect first: away from the widgets it turns every target down without reading the
        // graphic or its canvas.
        if (!t.Contains(screenPoint)) continue;
        // Whether it takes hits, and whether its canvas runs, are fields and flags: asked each time.
        if (t.graphic->IsRaycastTarget() && t.canvas->IsRunning())
            hits.push_back({t.graphic, t.canvas->sortOrder, t.canvas->SceneIndex(), t.graphic->SceneIndex()});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
        return a.index > b.index;
    });
    std::vector<Graphic*> out;
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.graphic);
    return out;
}

SceneObject* EventSystem::TopmostUnder(Vec2 screenPoint) const {
    const std::vector<Graphic*> hits = HitTest(screenPoint);
    return hits.empty() ? nullptr : hits.front()->Object();
}

SceneObject* EventSystem::HandlerObject(SceneObject* hit, std::vector<Ref<Component>>* handlers) {
    for (SceneObject* o = hit; o != nullptr; o = o->Parent()) {
        bool found = false;
        for (const auto& c : o->Components()) {
            if (!c->IsRunning() || !TakesPointers(c.get())) continue;
            found = true;
            if (handlers != nullptr) handlers->emplace_back(c.get());
        }
        if (found) return o;
        // Pointers on the UI stay in the UI: nothing above the canvas takes them.
        if (o->Get<Canvas>() != nullptr) break;
    }
    return nullptr;
}

void EventSystem::Deliver(const std::vector<Ref<Component>>& handlers, HandlerFn fn, const PointerEvent& e) {
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        // A handler hidden or destroyed since the down hears nothing more.
        if (c == nullptr || !c->IsRunning()) continue;
        if (auto* handler = dynamic_cast<PointerHandler*>(c)) (handler->*fn)(e);
    }
}

SceneObject* EventSystem::WidgetUnder(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : TopmostUnder(it->second.position);
}

SceneObject* EventSystem::PointerTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() || !it->second.down ? nullptr : it->second.target.Get();
}

SceneObject* EventSystem::PointerDown(int pointerId, Vec2 position) {
    if (auto it = pointers_.find(pointerId); it != pointers_.end() && it->second.down)
        PointerCancel(pointerId, it->second.position);
    Pointer p;
    p.position = position;
    p.down = true;
    SceneObject* target = HandlerObject(TopmostUnder(position), &p.handlers);
    p.target = Ref<SceneObject>(target);
    const std::vector<Ref<Component>> handlers = p.handlers;
    pointers_[pointerId] = std::move(p);
    Deliver(handlers, &PointerHandler::OnPointerDown, PointerEvent{pointerId, position, {0, 0}, target});
    return target;
}

SceneObject* EventSystem::PointerDrag(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return nullptr;
    const Vec2 delta = position - it->second.position;
    it->second.position = position;
    SceneObject* target = it->second.target.Get();
    const std::vector<Ref<Component>> handlers = it->second.handlers;
    SceneObject* over = HandlerObject(TopmostUnder(position), nullptr);
    Deliver(handlers, &PointerHandler::OnDrag, PointerEvent{pointerId, position, delta, over});
    return target;
}

SceneObject* EventSystem::PointerUp(int pointerId, Vec2 position) {
    return Finish(pointerId, position, false);
}

SceneObject* EventSystem::PointerCancel(int pointerId, Vec2 position) {
    return Finish(pointerId, position, true);
}

SceneObject* EventSystem::Finish(int pointerId, Vec2 position, bool canceled) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.down) return nullptr;
    // The last stretch of movement first, so draggers see where the pointer left.
    if (!canceled && position != it->second.position) {
        PointerDrag(pointerId, position);
        it = pointers_.find(pointerId);
        if (it == pointers_.end() || !it->second.down) return nullptr;
    }
    const Vec2 delta = position - it->second.position;
    it->second.position = position;
    it->second.down = false;
    SceneObject* target = it->second.target.Get();
    const std::vector<Ref<Component>> handlers = std::move(it->second.handlers);
    it->second.handlers.clear();
    SceneObject* over = canceled ? nullptr : HandlerObject(TopmostUnder(position), nullptr);
    Deliver(handlers, &PointerHandler::OnPointerUp, PointerEvent{pointerId, position, delta, over});
    return target;
}

}  // namespace jw
