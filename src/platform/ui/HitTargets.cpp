#include "platform/ui/HitTargets.hpp"

#include <cstring>
#include <typeinfo>

#include "platform/scene/Scene.hpp"
#include "platform/scene/TreeChanges.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace jw {

void HitTargets::Refresh(Scene& scene) {
    if (&scene != scene_ || builtAt_ != TreeChanges::Count()) Build(scene);
    LayOut();
}

namespace {

// The layout parts an object holds: its first Canvas, RectWidget and LayoutGroup, found in one pass
// over its components. Which of them a concrete component type is, is worked out by casts once per
// type and remembered: looking each kind up on its own tried every component against each kind, and
// failed casts compare type names.
struct LayoutParts {
    const Canvas* canvas = nullptr;
    const RectWidget* rect = nullptr;
    const LayoutGroup* group = nullptr;
};

enum PartKind : uint8_t { kCanvas = 1, kRect = 2, kGroup = 4 };

uint8_t KindsOf(const Component* c) {
    // Direct-mapped by the type's address: a look-up is one compare, and the few dozen component
    // types of a scene seldom share a slot.
    struct Seen {
        const std::type_info* type;
        uint8_t kinds;
    };
    constexpr size_t kSlots = 64;
    static Seen seen[kSlots] = {};
    const std::type_info* type = &typeid(*c);
    Seen& slot = seen[(reinterpret_cast<uintptr_t>(type) >> 4) % kSlots];
    if (slot.type != type)
        slot = {type, static_cast<uint8_t>((dynamic_cast<const Canvas*>(c) ? kCanvas : 0) |
                                           (dynamic_cast<const RectWidget*>(c) ? kRect : 0) |
                                           (dynamic_cast<const LayoutGroup*>(c) ? kGroup : 0))};
    return slot.kinds;
}

LayoutParts PartsOf(const SceneObject& object) {
    LayoutParts parts;
    for (const auto& owned : object.Components()) {
        const Component* c = owned.get();
        const uint8_t kinds = KindsOf(c);
        if ((kinds & kCanvas) && parts.canvas == nullptr) parts.canvas = static_cast<const Canvas*>(c);
        if ((kinds & kRect) && parts.rect == nullptr) parts.rect = static_cast<const RectWidget*>(c);
        if ((kinds & kGroup) && parts.group == nullptr) parts.group = static_cast<const LayoutGroup*>(c);
    }
    return parts;
}

}  // namespace

void HitTargets::Build(Scene& scene) {
    nodes_.clear();
    targets_.clear();
    canvases_.clear();
    serial_ = ++lastSerial_;
    for (Graphic* graphic : scene.Running<Graphic>()) {
        const LayoutParts parts = PartsOf(*graphic->Object());
        if (parts.rect == nullptr) continue;
        const int node = NodeOf(parts.rect, parts.canvas);
        if (nodes_[node].canvas >= 0) targets_.push_back({graphic, canvases_[nodes_[node].canvas], node});
    }
    scales_.assign(canvases_.size(), 0.0f);
    scaleMoved_.assign(canvases_.size(), 1);
    scene_ = &scene;
    builtAt_ = TreeChanges::Count();
}

int HitTargets::NodeOf(const RectWidget* widget, const Canvas* own) {
    if (widget->hitSerial_ == serial_) return widget->hitNode_;
    // The same cases, in the same order, as RectWidget::ScreenRect().
    Place place = Place::Anchored;
    const LayoutGroup* group = nullptr;
    int parent = -1, canvas = -1;
    const SceneObject* object = widget->Object();
    if (own != nullptr) {
        place = Place::Screen;
        canvas = CanvasSlot(own);
    } else {
        // One climb finds the group that places this widget (LayoutGroup::Of: an enabled one on the
        // object right above, for an active widget), the parent widget and the nearest canvas. A
        // parent widget is never on a canvas's object (the climb stops at the canvas first), so the
        // canvas is the parent's.
        const SceneObject* up = object->Parent();
        for (const SceneObject* o = up; o != nullptr; o = o->Parent()) {
            const LayoutParts parts = PartsOf(*o);
            if (o == up && parts.group != nullptr && parts.group->Enabled() && object->ActiveSelf()) {
                place = Place::InGroup;
                group = parts.group;
            }
            if (parts.canvas != nullptr) {
                canvas = CanvasSlot(parts.canvas);
                break;
            }
            if (parts.rect != nullptr) {
                parent = NodeOf(parts.rect, nullptr);  // parents come first: one pass in order lays out all
                canvas = nodes_[parent].canvas;
                break;
            }
        }
    }
    // Filled in place: a whole node built aside and copied in stalls on its own stores.
    Node& node = nodes_.emplace_back();
    node.widget = widget;
    node.group = group;
    node.parent = parent;
    node.canvas = canvas;
    node.place = place;
    const int index = static_cast<int>(nodes_.size()) - 1;
    widget->hitSerial_ = serial_;
    widget->hitNode_ = index;
    return index;
}

int HitTargets::CanvasSlot(const Canvas* canvas) {
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (canvases_[i] == canvas) return static_cast<int>(i);
    canvases_.push_back(canvas);
    return static_cast<int>(canvases_.size()) - 1;
}

HitTargets::Fields HitTargets::Fields::Of(const RectWidget& w) {
    Fields f;
    static_assert(sizeof(Vec2) == sizeof(uint64_t));
    std::memcpy(&f.bits[0], &w.anchorMin, sizeof(Vec2));
    std::memcpy(&f.bits[1], &w.anchorMax, sizeof(Vec2));
    std::memcpy(&f.bits[2], &w.pivot, sizeof(Vec2));
    std::memcpy(&f.bits[3], &w.anchoredPosition, sizeof(Vec2));
    std::memcpy(&f.bits[4], &w.sizeDelta, sizeof(Vec2));
    return f;
}

bool HitTargets::Fields::Differs(const Fields& other) const {
    // No early out: five words are cheaper to fold than to branch on.
    uint64_t diff = 0;
    for (int i = 0; i < 5; ++i) diff |= bits[i] ^ other.bits[i];
    return diff != 0;
}

void HitTargets::LayOut() {
    const Vec2 size = Screen::Size();
    const UiRect screen{0, 0, size.x, size.y};
    const bool screenMoved = screen != screen_;
    screen_ = screen;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const float scale = canvases_[i]->ScaleFactor();
        scaleMoved_[i] = scale != scales_[i];
        scales_[i] = scale;
    }
    // A group lays its children out through their parents' ScreenRect(): once each in this pass.
    const RectWidget::Batch batch;
    laidOut_ = 0;
    for (Node& node : nodes_) {
        switch (node.place) {
            case Place::Screen:
                node.moved = screenMoved || !node.laidOut;
                node.rect = screen;
                break;
            case Place::InGroup:
                node.rect = node.group->ChildRect(*node.widget);
                node.moved = true;
                ++laidOut_;
                break;
            case Place::Anchored: {
                const Fields now = Fields::Of(*node.widget);
                const bool parentMoved = node.parent < 0 ? screenMoved : nodes_[node.parent].moved;
                const bool scaleMoved = node.canvas >= 0 && scaleMoved_[node.canvas];
                node.moved = !node.laidOut || parentMoved || scaleMoved || now.Differs(node.from);
                if (!node.moved) break;
                const UiRect& parent = node.parent < 0 ? screen : nodes_[node.parent].rect;
                node.rect = node.widget->PlaceIn(parent, node.canvas < 0 ? 1.0f : scales_[node.canvas]);
                node.from = now;
                ++laidOut_;
                break;
            }
        }
        node.laidOut = true;
    }
}

}  // namespace jw
