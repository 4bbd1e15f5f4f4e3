// Layout containers: a component on a widget that places its children itself, so rows of buttons and
// columns of stat bars need no worked-out anchor positions. The children keep their own size
// (sizeDelta); the group decides where they go inside its rect, less its padding, and where the block
// sits when it is smaller than that area (childAlignment). Inactive children take no room. A child's
// own anchors, pivot and anchoredPosition are not used while a running group holds it.
#pragma once

#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/WidgetEnums.hpp"

namespace jw {

class RectWidget;

class LayoutGroup : public Component {
  public:
    static constexpr const char* kTypeName = "LayoutGroup";
    Vec4 padding{0, 0, 0, 0};  // left, right, top, bottom, in reference pixels
    TextAlignment childAlignment = TextAlignment::TopLeft;

    static void Describe(TypeBuilder<LayoutGroup>& t);

    // Where `child` (a widget on one of this object's children) lies, in screen pixels.
    virtual UiRect ChildRect(const RectWidget& child) const = 0;
    // The running group that places `widget`, if its parent has one.
    static const LayoutGroup* Of(const RectWidget& widget);

  protected:
    // The widgets this group places, in child order, and the area they share (padding taken off).
    std::vector<const RectWidget*> Placed() const;
    UiRect Area(float scale) const;
    // Where along a free length the block starts: 0, half of it or all of it, by childAlignment.
    float Offset(float free, bool horizontal) const;
};

// Children side by side (HorizontalStack, left to right) or one above the other (VerticalStack, top
// to bottom), `spacing` reference pixels apart.
class StackLayout : public LayoutGroup {
  public:
    static constexpr const char* kTypeName = "StackLayout";
    float spacing = 0;

    static void Describe(TypeBuilder<StackLayout>& t);
    UiRect ChildRect(const RectWidget& child) const override;

  protected:
    explicit StackLayout(bool horizontal) : horizontal_(horizontal) {}

  private:
    bool horizontal_;
};

class HorizontalStack : public StackLayout {
  public:
    static constexpr const char* kTypeName = "HorizontalStack";
    HorizontalStack() : StackLayout(true) {}
};

class VerticalStack : public StackLayout {
  public:
    static constexpr const char* kTypeName = "VerticalStack";
    VerticalStack() : StackLayout(false) {}
};

// Children in cells of `cellSize`, `spacing` apart, row by row from the top-left; `columns` per row
// (0: as many as fit the width).
class GridLayout : public LayoutGroup {
  public:
    static constexpr const char* kTypeName = "GridLayout";
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;

    static void Describe(TypeBuilder<GridLayout>& t);
    UiRect ChildRect(const RectWidget& child) const override;
};

}  // namespace jw
