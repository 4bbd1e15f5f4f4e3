#include "platform/ui/HitTargets.hpp"

#include <algorithm>
#include <cstddef>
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
    kept_.clear();
    targets_.clear();
    canvases_.clear();
    serial_ = ++lastSerial_;
    for (Graphic* graphic : scene.Running<Graphic>()) {
        const LayoutParts parts = PartsOf(*graphic->Object());
        if (parts.rect == nullptr) continue;
        const int node = NodeOf(parts.rect, parts.canvas);
        if (nodes_[node].canvas >= 0) targets_.push_back({graphic, canvases_[nodes_[node].canvas], node});
    }
    moved_.assign(nodes_.size(), 0);
    const auto grouped =
        std::find_if(nodes_.begin(), nodes_.end(), [](const Node& n) { return n.place == Place::InGroup; });
    firstGrouped_ = static_cast<size_t>(grouped - nodes_.begin());
    fresh_ = true;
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
    kept_.emplace_back().widget = widget;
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
    bool scaleMoved = false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        const float scale = canvases_[i]->ScaleFactor();
        scaleMoved_[i] = scale != scales_[i];
        scaleMoved = scaleMoved || scaleMoved_[i];
        scales_[i] = scale;
    }
    laidOut_ = 0;
    // Most tests find nothing moved: a run over the kept fields, and no layout at all.
    const size_t first = fresh_ || screenMoved || scaleMoved ? 0 : FirstToCheck();
    if (first < nodes_.size()) LayOutFrom(first, screen, screenMoved);
    fresh_ = false;
}

size_t HitTargets::FirstToCheck() const {
    // No parent, scale or place asked per node: with the screen and the scales as they were, a rect
    // holds while its own fields and its parents' do, and parents come first.
    for (size_t i = 0; i < firstGrouped_; ++i)
        if (Fields::Of(*kept_[i].widget).Differs(kept_[i].from)) return i;
    return firstGrouped_;
}

void HitTargets::LayOutFrom(size_t first, const UiRect& screen, bool screenMoved) {
    // Nothing before `first` moved: their children read that.
    std::fill(moved_.begin(), moved_.begin() + static_cast<std::ptrdiff_t>(first), uint8_t{0});
    // A group lays its children out through their parents' ScreenRect(): once each in this pass.
    const RectWidget::Batch batch;
    for (size_t i = first; i < nodes_.size(); ++i) {
        Node& node = nodes_[i];
        Kept& kept = kept_[i];
        const Fields now = Fields::Of(*kept.widget);
        bool moved = true;
        switch (node.place) {
            case Place::Screen:
                moved = fresh_ || screenMoved;
                node.rect = screen;
                break;
            case Place::InGroup:
                node.rect = node.group->ChildRect(*kept.widget);
                ++laidOut_;
                break;
            case Place::Anchored: {
                const bool parentMoved = node.parent < 0 ? screenMoved : moved_[node.parent] != 0;
                const bool scaleMoved = node.canvas >= 0 && scaleMoved_[node.canvas];
                moved = fresh_ || parentMoved || scaleMoved || now.Differs(kept.from);
                if (!moved) break;
                const UiRect& parent = node.parent < 0 ? screen : nodes_[node.parent].rect;
                node.rect = kept.widget->PlaceIn(parent, node.canvas < 0 ? 1.0f : scales_[node.canvas]);
                ++laidOut_;
                break;
            }
        }
        // Kept for every place: a canvas's own widget that was written stops the run over the fields
        // once, not at every test.
        kept.from = now;
        moved_[i] = moved;
    }
    KeepCorners();
}

void HitTargets::KeepCorners() {
    for (Target& target : targets_) {
        const UiRect& rect = nodes_[target.node].rect;
        target.min = rect.Min();
        target.max = rect.Max();
    }
}

}  // namespace jw
