/*
 * Finds a widget's screen rect by recursion up the tree: ScreenRect calls LayOut, which gives a
 * canvas's object the screen, asks a layout group if one holds the widget, or else applies the
 * anchors inside the parent's own ScreenRect. While a Batch is open, widgets keep their rect and
 * canvas marked with its serial, so a shared parent is laid out once. A field changed during a
 * batch does not move a widget whose rect is already kept.
 */
#include "platform/ui/RectWidget.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/Screen.hpp"

namespace jw {

namespace {
// The open batch's serial, 0 when none is open; each batch takes a new one.
uint64_t openBatch = 0;
// Counts up from batch to batch, so marks left in widgets by an earlier one do not match and need
// no clearing.
uint64_t lastBatch = 0;
}  // namespace

// A nested batch joins the open one and leaves closing it to the outermost.
RectWidget::Batch::Batch() : outermost_(openBatch == 0) {
    if (outermost_) openBatch = ++lastBatch;
}

RectWidget::Batch::~Batch() {
    if (outermost_) openBatch = 0;
}

void RectWidget::Describe(TypeBuilder<RectWidget>& t) {
    t.Field("anchorMin", &RectWidget::anchorMin);
    t.Field("anchorMax", &RectWidget::anchorMax);
    t.Field("pivot", &RectWidget::pivot);
    t.Field("anchoredPosition", &RectWidget::anchoredPosition);
    t.Field("sizeDelta", &RectWidget::sizeDelta);
}

Canvas* RectWidget::GetCanvas() const {
    if (openBatch != 0 && canvasSerial_ == openBatch) return batchCanvas_;
    Canvas* canvas = nullptr;
    for (SceneObject* o = Object(); o != nullptr && canvas == nullptr; o = o->Parent())
        canvas = o->Get<Canvas>();
    // A null canvas is kept too: the serial, not the pointer, says whether the answer holds.
    if (openBatch != 0) {
        canvasSerial_ = openBatch;
        batchCanvas_ = canvas;
    }
    return canvas;
}

float RectWidget::ScaleFactor() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

UiRect RectWidget::ParentRect() const {
    for (SceneObject* o = Object()->Parent(); o != nullptr; o = o->Parent()) {
        // Tested before the RectWidget, since an object may hold both. Objects with neither are
        // passed over.
        if (o->Get<Canvas>() != nullptr) break;
        if (const RectWidget* parent = o->Get<RectWidget>()) return parent->ScreenRect();
    }
    // Under the canvas directly (or outside any canvas): the canvas covers the screen.
    return UiRect{0, 0, Screen::Size().x, Screen::Size().y};
}

UiRect RectWidget::ScreenRect() const {
    if (openBatch == 0) return LayOut();
    if (batchSerial_ != openBatch) {
        batchRect_ = LayOut();
        batchSerial_ = openBatch;
    }
    return batchRect_;
}

UiRect RectWidget::LayOut() const {
    if (Object()->Get<Canvas>() != nullptr) return UiRect{0, 0, Screen::Size().x, Screen::Size().y};
    if (const LayoutGroup* group = LayoutGroup::Of(*this)) return group->ChildRect(*this);
    return PlaceIn(ParentRect(), ScaleFactor());
}

// On one axis, with a parent from 0 to 1000, both anchors and the pivot at 0.5, sizeDelta 200,
// anchoredPosition 10 and scale 2: size is 400, the pivot point 520 and min 320.
UiRect RectWidget::PlaceIn(const UiRect& parent, float scale) const {
    const Vec2 anchorLow = parent.Min() + parent.Size() * anchorMin;
    const Vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta * scale;
    // The pivot lies at anchoredPosition from the point between the anchors that the pivot picks.
    const Vec2 anchorHigh = parent.Min() + parent.Size() * anchorMax;
    const Vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
    const Vec2 min = pivotPoint - size * pivot;
    return UiRect{min.x, min.y, size.x, size.y};
}

}  // namespace jw
