#include "platform/ui/HitTargets.hpp"

#include <cstring>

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

void HitTargets::Build(Scene& scene) {
    nodes_.clear();
    targets_.clear();
    canvases_.clear();
    serial_ = ++lastSerial_;
    for (Graphic* graphic : scene.Running<Graphic>()) {
        const RectWidget* rect = graphic->Rect();
        if (rect == nullptr) continue;
        const int node = NodeOf(rect);
        if (nodes_[node].canvas >= 0) targets_.push_back({graphic, canvases_[nodes_[node].canvas], node});
    }
    scales_.assign(canvases_.size(), 0.0f);
    scaleMoved_.assign(canvases_.size(), true);
    scene_ = &scene;
    builtAt_ = TreeChanges::Count();
}

int HitTargets::NodeOf(const RectWidget* widget) {
    if (widget->hitSerial_ == serial_) return widget->hitNode_;
    // The same cases, in the same order, as RectWidget::ScreenRect().
    Place place = Place::Anchored;
    const LayoutGroup* group = nullptr;
    int parent = -1, canvas = -1;
    const SceneObject* object = widget->Object();
    if (const Canvas* own = object->Get<Canvas>()) {
        place = Place::Screen;
        canvas = CanvasSlot(own);
    } else {
        if ((group = LayoutGroup::Of(*widget)) != nullptr) place = Place::InGroup;
        // One climb finds both the parent widget and the nearest canvas: a parent widget is never on
        // a canvas's object (the climb stops at the canvas first), so the canvas is the parent's.
        for (const SceneObject* o = object->Parent(); o != nullptr; o = o->Parent()) {
            if (const Canvas* c = o->Get<Canvas>()) {
                canvas = CanvasSlot(c);
                break;
            }
            if (const RectWidget* above = o->Get<RectWidget>()) {
                parent = NodeOf(above);  // parents come first, so one pass in order lays out all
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
