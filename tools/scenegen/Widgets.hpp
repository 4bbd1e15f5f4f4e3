// Widget helpers for generated scenes: a panel, a text, a button with a label and an operation, an
// image, a stack with spacing and padding, a fill bar and a stat bar, each a few scene objects made
// through the SceneBuilder. Sizes and positions are reference pixels of a 1920x1080 canvas.
#pragma once

#include <string>

#include "platform/math/Math.hpp"
#include "platform/scene/SceneBuilder.hpp"

namespace jw::scenegen {

using Node = SceneBuilder::Node;

// Where a widget lies in its parent: anchors, pivot, anchored position and size (RectWidget's fields).
struct Place {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

// Pinned to a point of the parent (0..1 each way, {0, 1} the top-left), the pivot on that point.
Place At(Vec2 anchor, Vec2 position, Vec2 size);
// Stretched over the whole parent, `size` added (negative insets it).
Place Fill(Vec2 size = {0, 0});
// Only a size: for children of a stack or a grid, which place them.
Place Sized(Vec2 size);

struct TextStyle {
    float fontSize = 40;
    std::string alignment = "Center";
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // false lets taps through to what lies under it
};

struct ButtonStyle {
    std::string sprite = "sprites/button.png";
    Color color{0.2f, 0.6f, 1, 1};
    TextStyle label{48, "Center", {1, 1, 1, 1}, false};
    Vec2 labelSize{0, 0};  // added to the button's size for its label's rect
};

// The operation a button calls: `call` ("Type.Operation") on `target` (a Node's Ref()).
struct Press {
    Value target;
    std::string call;
    Value arg{};
};

Value ToValue(Vec2 v);
Value ToValue(Color c);

// The listener list a button field takes ("onPress", "onPointerDown"): one call.
Value Calls(const Press& press);

// A root canvas covering the screen; `matchWidthOrHeight` 1 keeps the reference height on every
// shape (the layout gains or loses width only), 0 keeps the reference width.
Node Canvas(SceneBuilder& b, std::string name, int sortOrder = 0, float matchWidthOrHeight = 0.5f);
// A widget with only a rect: the base of the others.
Node Widget(Node parent, std::string name, const Place& place);
Node Panel(Node parent, std::string name, const Place& place, Color color, std::string sprite = "");
Node Image(Node parent, std::string name, const Place& place, std::string sprite, Color color = {1, 1, 1, 1});
Node Label(Node parent, std::string name, const Place& place, std::string text, const TextStyle& style = {});
// A button with a "Label" child; returns the button.
Node Button(Node parent, std::string name, const Place& place, std::string label, const Press& press,
            const ButtonStyle& style = {});
enum class Axis { Horizontal, Vertical };
// A stack placing its children one after another; `padding` is left, right, top, bottom.
Node Stack(Node parent, std::string name, const Place& place, Axis axis, float spacing,
           Vec4 padding = {0, 0, 0, 0}, std::string alignment = "TopLeft");
// A background with a "Fill" child image filled from the left by `amount` (0..1); returns the fill.
Node FillBar(Node parent, std::string name, const Place& place, Color back, Color fill, float amount);
// A fill bar with a title on its left and a "Value" text on its right; returns the bar's root.
Node StatBar(Node parent, std::string name, const Place& place, std::string title, Color fill, float amount,
             std::string value);

}  // namespace jw::scenegen
