/*
 * Turns places, colours, texts and presses into nodes and component fields of the scene being
 * generated. Canvas starts a tree; below it, widgets are made by Widget, which adds the child and
 * its RectWidget, and the other helpers add components to that node or combine one another.
 * ToValue and Calls convert the arguments to the values that the fields take. Nothing is stored
 * here, and a parent has to exist before its children.
 */
#include "Widgets.hpp"

namespace jw::scenegen {

// One point serves as both anchors and the pivot, so the position is the offset between matching
// corners: At({1, 0}, {-60, 60}, size) puts the bottom-right corner 60 left of and 60 above the
// parent's.
Place At(Vec2 anchor, Vec2 position, Vec2 size) {
    return Place{anchor, anchor, anchor, position, size};
}

// With the anchors at opposite corners the size is a difference from the parent's: {-12, -12} in a
// 400 by 80 parent gives 388 by 68, 6 in from each edge.
Place Fill(Vec2 size) {
    return Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, size};
}

Place Sized(Vec2 size) {
    return Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size};
}

Value ToValue(Vec2 v) {
    return Value::Array{Value(v.x), Value(v.y)};
}

Value ToValue(Color c) {
    return Value::Array{Value(c.r), Value(c.g), Value(c.b), Value(c.a)};
}

// The list has exactly one entry, which CallsAll relies on when it takes the front.
Value Calls(const Press& press) {
    Value::Map call{{"target", press.target}, {"call", Value(press.call)}};
    // An operation without an argument gets no "arg" key at all, rather than a null one.
    if (!press.arg.IsNull()) call.emplace_back("arg", press.arg);
    return Value::Array{Value(std::move(call))};
}

Node Canvas(SceneBuilder& b, std::string name, int sortOrder, float matchWidthOrHeight) {
    Node canvas = b.Root(std::move(name));
    auto c = canvas.Add("Canvas");
    // The two values left out here must stay equal to the Canvas component's own defaults, or
    // omitting them would change the scene.
    if (sortOrder != 0) c.Set("sortOrder", sortOrder);
    if (matchWidthOrHeight != 0.5f) c.Set("matchWidthOrHeight", matchWidthOrHeight);
    canvas.Add("RectWidget").Set("anchorMin", ToValue(Vec2{0, 0})).Set("anchorMax", ToValue(Vec2{1, 1}));
    return canvas;
}

Node Widget(Node parent, std::string name, const Place& p) {
    Node n = parent.Child(std::move(name));
    auto rect = n.Add("RectWidget");
    rect.Set("anchorMin", ToValue(p.anchorMin)).Set("anchorMax", ToValue(p.anchorMax));
    // Only what differs from the defaults is written, so the files stay short.
    if (p.pivot != Vec2{0.5f, 0.5f}) rect.Set("pivot", ToValue(p.pivot));
    if (p.position != Vec2{0, 0}) rect.Set("anchoredPosition", ToValue(p.position));
    // The default left out is 100 by 100, not zero. A plain Fill() therefore does write its {0,
    // 0}; without it the rect would be 100 larger than its parent each way.
    if (p.size != Vec2{100, 100}) rect.Set("sizeDelta", ToValue(p.size));
    return n;
}

Node Panel(Node parent, std::string name, const Place& place, Color color, std::string sprite) {
    Node n = Widget(parent, std::move(name), place);
    auto image = n.Add("Image");
    // Without a sprite the field is absent and the image has only its colour.
    if (!sprite.empty()) image.Set("sprite", std::move(sprite));
    image.Set("color", ToValue(color));
    return n;
}

Node Image(Node parent, std::string name, const Place& place, std::string sprite, Color color) {
    return Panel(parent, std::move(name), place, color, std::move(sprite));
}

Node Label(Node parent, std::string name, const Place& place, std::string text, const TextStyle& style) {
    Node n = Widget(parent, std::move(name), place);
    auto t = n.Add("Text")
                 .Set("text", std::move(text))
                 .Set("fontSize", style.fontSize)
                 .Set("alignment", style.alignment)
                 .Set("color", ToValue(style.color));
    if (!style.raycastTarget) t.Set("raycastTarget", false);
    return n;
}

Node Button(Node parent, std::string name, const Place& place, std::string label, const Press& press,
            const ButtonStyle& style) {
    // The image keeps its default raycastTarget and takes the taps, while the default label style
    // lets them through to it.
    Node n = Image(parent, std::move(name), place, style.sprite, style.color);
    n.Add("Button").Set("onPress", Calls(press));
    Label(n, "Label", Fill(style.labelSize), std::move(label), style.label);
    return n;
}

Node Stack(Node parent, std::string name, const Place& place, Axis axis, float spacing, Vec4 padding,
           std::string alignment) {
    Node n = Widget(parent, std::move(name), place);
    auto stack = n.Add(axis == Axis::Horizontal ? "HorizontalStack" : "VerticalStack");
    stack.Set("spacing", spacing).Set("childAlignment", std::move(alignment));
    if (padding != Vec4{0, 0, 0, 0})
        stack.Set("padding",
                  Value::Array{Value(padding[0]), Value(padding[1]), Value(padding[2]), Value(padding[3])});
    return n;
}

Node FillBar(Node parent, std::string name, const Place& place, Color back, Color fill, float amount) {
    Node bar = Panel(parent, std::move(name), place, back, "sprites/bar.png");
    // The fill covers the whole background; `amount` alone decides how much of it shows, so the
    // rect need not change with the value.
    Node inner = Widget(bar, "Fill", Fill());
    inner.Add("Image")
        .Set("sprite", "sprites/bar.png")
        .Set("color", ToValue(fill))
        .Set("fillAmount", amount)
        .Set("fillMethod", "Horizontal");
    return inner;
}

Node StatBar(Node parent, std::string name, const Place& place, std::string title, Color fill, float amount,
             std::string value) {
    Node root = Widget(parent, std::move(name), place);
    // Child sizes are shares of this, so `place` needs a real size, not a stretched one. A 600 by
    // 50 bar gets a 180 wide title and text of size 30.
    const Vec2 size = place.size;
    Label(root, "Title", At({0, 0.5f}, {0, 0}, {size.x * 0.3f, size.y}), std::move(title),
          {size.y * 0.6f, "Left"});
    FillBar(root, "Bar", At({0.3f, 0.5f}, {0, 0}, {size.x * 0.5f, size.y * 0.6f}), {0, 0, 0, 0.5f}, fill,
            amount);
    Label(root, "Value", At({1, 0.5f}, {0, 0}, {size.x * 0.18f, size.y}), std::move(value),
          {size.y * 0.6f, "Right"});
    return root;
}

}  // namespace jw::scenegen
