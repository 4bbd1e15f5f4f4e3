/*
 * Works out a child's rect from scratch at each request: ChildRect gathers the siblings from
 * Placed, takes the padded area from Area, measures the whole block and lets Offset pick where it
 * starts. No rect is stored here, so the answer follows the fields as they stand. Sizes and gaps
 * are scaled from reference pixels to screen pixels first. Screen y grows upwards, so rows and
 * stacked children are counted down from the area's Max().y.
 */
#include "platform/ui/LayoutGroup.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace jw {

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding)
        .Range(0, 1e5)
        .Doc("room kept free inside: left, right, top, bottom");
    t.Field("childAlignment", &LayoutGroup::childAlignment)
        .Doc("where the children sit when they leave room");
}

// An inactive widget gets no group, which matches Placed leaving it out; RectWidget::LayOut then
// falls back to its own anchors.
const LayoutGroup* LayoutGroup::Of(const RectWidget& widget) {
    const SceneObject* parent = widget.Object()->Parent();
    if (parent == nullptr || !widget.Object()->ActiveSelf()) return nullptr;
    const LayoutGroup* group = parent->Get<LayoutGroup>();
    return group != nullptr && group->Enabled() ? group : nullptr;
}

// Child order decides the slots, so reordering children moves them. A child without a RectWidget
// is passed over and leaves no gap.
std::vector<const RectWidget*> LayoutGroup::Placed() const {
    std::vector<const RectWidget*> out;
    for (const auto& child : Object()->Children())
        if (child->ActiveSelf() && !child->IsDestroyPending())
            if (const RectWidget* w = child->Get<RectWidget>()) out.push_back(w);
    return out;
}

UiRect LayoutGroup::Area(float scale) const {
    UiRect rect{0, 0, Screen::Size().x, Screen::Size().y};
    // ScreenRect may itself ask a group further up, so nested groups resolve from the outside in.
    // An object with a canvas keeps the full screen instead.
    if (Object()->Get<Canvas>() == nullptr)
        if (const RectWidget* own = Object()->Get<RectWidget>()) rect = own->ScreenRect();
    const float left = padding[0] * scale, right = padding[1] * scale;
    const float top = padding[2] * scale, bottom = padding[3] * scale;
    // Padding wider than the rect leaves an area of zero size, not a negative one.
    return UiRect{rect.x + left, rect.y + bottom, std::max(0.0f, rect.width - left - right),
                  std::max(0.0f, rect.height - top - bottom)};
}

// An alignment value of 5 gives column 2 and row 1, so 100 free pixels become an offset of 100
// across or 50 down. A block larger than the area has negative free length and starts at offset 0,
// running over the far side.
float LayoutGroup::Offset(float free, bool horizontal) const {
    const int i = static_cast<int>(childAlignment);
    // Columns of the 3x3 alignment grid run left to right; rows top to bottom.
    const int step = horizontal ? i % 3 : i / 3;
    return std::max(0.0f, free) * 0.5f * static_cast<float>(step);
}

void StackLayout::Describe(TypeBuilder<StackLayout>& t) {
    t.Field("spacing", &StackLayout::spacing);
}

UiRect StackLayout::ChildRect(const RectWidget& child) const {
    const float scale = child.ScaleFactor();
    const UiRect area = Area(scale);
    const std::vector<const RectWidget*> placed = Placed();
    const int axis = horizontal_ ? 0 : 1;
    // Sizes 100, 50 and 80 with spacing 10 at scale 1 add up to 260, then 250 once the gap after
    // the last is taken off; the third child's `before` is 170.
    float total = 0, before = 0;
    for (const RectWidget* w : placed) {
        if (w == &child) before = total;
        total += w->sizeDelta[axis] * scale + spacing * scale;
    }
    if (!placed.empty()) total -= spacing * scale;
    const Vec2 size = child.sizeDelta * scale;
    if (horizontal_) {
        const float x = area.x + Offset(area.width - total, true) + before;
        // The cross axis: top, middle or bottom of the area.
        const float y = area.Max().y - size.y - Offset(area.height - size.y, false);
        return UiRect{x, y, size.x, size.y};
    }
    const float top = area.Max().y - Offset(area.height - total, false) - before;
    // UiRect starts at its bottom-left corner, so the height is taken off the top edge below.
    const float x = area.x + Offset(area.width - size.x, true);
    return UiRect{x, top - size.y, size.x, size.y};
}

void GridLayout::Describe(TypeBuilder<GridLayout>& t) {
    t.Field("cellSize", &GridLayout::cellSize).Range(0, 1e5);
    t.Field("spacing", &GridLayout::spacing).Range(0, 1e5);
    t.Field("columns", &GridLayout::columns)
        .Range(0, 1000)
        .Doc("cells in a row; 0 fits as many as the width takes");
}

UiRect GridLayout::ChildRect(const RectWidget& child) const {
    const float scale = child.ScaleFactor();
    const UiRect area = Area(scale);
    const Vec2 cell = cellSize * scale;
    const Vec2 gap = spacing * scale;
    const std::vector<const RectWidget*> placed = Placed();
    int perRow = columns;
    // n cells need n - 1 gaps, so one gap is added to the width before dividing: width 320, cell
    // 100 and gap 10 give 330 / 110 = 3. An area too narrow for one cell still gets one per row.
    if (perRow <= 0)
        perRow = std::max(1, static_cast<int>(std::floor((area.width + gap.x) / (cell.x + gap.x))));
    const int count = static_cast<int>(placed.size());
    // Rounds up: 7 children at 3 per row make (7 + 2) / 3 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    // With fewer children than a row holds, the block is as wide as the children present, so
    // centring goes by them and not by empty cells.
    const int used = std::min(count, perRow);
    const float blockW = used * cell.x + std::max(0, used - 1) * gap.x;
    const float blockH = rows * cell.y + std::max(0, rows - 1) * gap.y;
    const int index = static_cast<int>(std::find(placed.begin(), placed.end(), &child) - placed.begin());
    // Index 4 at 3 per row is row 1, column 1. A short last row starts at the block's left edge.
    const int row = index / perRow, column = index % perRow;
    const float x = area.x + Offset(area.width - blockW, true) + column * (cell.x + gap.x);
    const float top = area.Max().y - Offset(area.height - blockH, false) - row * (cell.y + gap.y);
    return UiRect{x, top - cell.y, cell.x, cell.y};
}

}  // namespace jw
