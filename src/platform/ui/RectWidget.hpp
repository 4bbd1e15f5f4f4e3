// Where a UI element lies: anchors (fractions of the parent rect), a pivot, an anchored position and a
// size delta, in reference pixels of the canvas. The rect's size is the parent's size times
// (anchorMax - anchorMin) plus sizeDelta; the pivot sits at anchoredPosition from the anchors'
// reference point. Point anchors keep a fixed size; stretched anchors follow the parent.
#pragma once

#include <cstdint>

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/UiRect.hpp"

namespace jw {

class Canvas;

class RectWidget : public Component {
  public:
    static constexpr const char* kTypeName = "RectWidget";
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    static void Describe(TypeBuilder<RectWidget>& t);

    // The rect in screen pixels, laid out through the parents up to the nearest canvas. An object
    // that holds the canvas covers the whole screen.
    UiRect ScreenRect() const;
    // Screen pixels per reference pixel: the nearest canvas's scale, 1 outside any canvas.
    float ScaleFactor() const;
    // The canvas on this object or the nearest one above it; null when there is none.
    Canvas* GetCanvas() const;
    // Where this widget's own fields place it inside a parent rect (screen pixels) at a canvas scale:
    // the one formula that ScreenRect() and the hit test's kept layout both use.
    UiRect PlaceIn(const UiRect& parent, float scale) const;

    // While one is open, each widget's screen rect and canvas are worked out once and kept:
    // for a pass that asks for many widgets in a row with nothing moving in between (the hit test),
    // where every widget would otherwise lay out its parents again. Batches opened inside one join it.
    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        bool outermost_;
    };

  private:
    friend class HitTargets;
    UiRect ParentRect() const;
    UiRect LayOut() const;

    // What the open batch (by its serial) found; serial 0 is never a batch's.
    mutable uint64_t batchSerial_ = 0;
    mutable UiRect batchRect_;
    mutable uint64_t canvasSerial_ = 0;
    mutable Canvas* batchCanvas_ = nullptr;
    // The hit test's kept layout: which working-out of it (by serial) gave this widget a node, and where.
    mutable uint64_t hitSerial_ = 0;
    mutable int hitNode_ = -1;
};

}  // namespace jw
