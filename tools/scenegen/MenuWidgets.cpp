/*
 * Builds the menu pieces out of the basic widgets: captions, pictures, buttons, pages, modal cards
 * and rows. Each builder adds its nodes under the parent it is handed and returns the node, or
 * nodes, that the caller goes on to fill or refer to. Texts go through Caption and pressable
 * buttons through MenuButton, so a change to either reaches the pages, modals and rows built on
 * them. No state is kept between calls.
 */
#include "MenuWidgets.hpp"

#include <cmath>

namespace jw::scenegen {

Value CallsAll(const std::vector<Press>& presses) {
    Value::Array all;
    for (const Press& press : presses) {
        // Calls wraps its one call in an array, so the entry is taken out again to keep the list
        // flat; pushing `one` itself would nest an array per press. No presses give an empty list.
        Value one = Calls(press);
        all.push_back(one.AsArray().front());
    }
    return all;
}

// The rounding matters for sizes derived from a height: ButtonRow asks for 0.38 of it, so a 120
// high button gives 45.6, written as 46.
Node Caption(Node parent, std::string name, const Place& place, std::string text, float fontSize, Color color,
             std::string alignment) {
    // Text sizes are whole pixels.
    return Label(parent, std::move(name), place, std::move(text),
                 {std::round(fontSize), std::move(alignment), color, false});
}

Node Picture(Node parent, std::string name, const Place& place, std::string sprite, Color color) {
    Node n = Widget(parent, std::move(name), place);
    n.Add("Image").Set("sprite", std::move(sprite)).Set("color", ToValue(color)).Set("raycastTarget", false);
    return n;
}

Node MenuButton(Node parent, std::string name, const Place& place, std::string label, float fontSize,
                Color color, const std::vector<Press>& presses) {
    Node n = Widget(parent, std::move(name), place);
    // Unlike in Picture, raycastTarget stays at its default, since this image has to take the
    // button's taps; the caption over it lets them through.
    n.Add("Image").Set("sprite", "sprites/button.png").Set("color", ToValue(color));
    n.Add("Button").Set("onPress", CallsAll(presses));
    Caption(n, "Label", Fill(), std::move(label), fontSize);
    return n;
}

Page MenuPage(Node parent, std::string name, std::string heading, Color background,
              const std::vector<Press>& back) {
    Node root = Widget(parent, std::move(name), Fill());
    if (background.a > 0) Picture(root, "Background", Fill(), "sprites/white.png", background);
    // Stays None when `back` is empty, so a caller must not use Page::back unless it passed
    // presses.
    Node backButton = Node::None();
    if (!heading.empty())
        Caption(root, "Heading", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {600, 120}},
                std::move(heading), 70);
    if (!back.empty())
        backButton = MenuButton(root, "Back", Place{{0, 1}, {0, 1}, {0, 1}, {40, -40}, {220, 130}}, "BACK",
                                48, tone::kGrey, back);
    return Page{root, backButton};
}

Modal ModalPanel(Node parent, std::string name, Vec2 cardSize, std::string title, std::string caption,
                 Color shade) {
    Node panel = Widget(parent, std::move(name), Fill());
    panel.Add("Image").Set("sprite", "sprites/white.png").Set("color", ToValue(shade));
    Node card = Widget(panel, "Card", At({0.5f, 0.5f}, {0, 0}, cardSize));
    card.Add("Image")
        .Set("sprite", "sprites/panel.png")
        .Set("color", ToValue(Color{0.1f, 0.16f, 0.28f, 0.96f}));
    // The heading covers 30 to 140 below the card's top edge and the caption starts at 150, so the
    // two never overlap. Both leave 30 free at each side.
    Caption(card, "Heading", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -30}, {cardSize.x - 60, 110}},
            std::move(title), 84, tone::kGold);
    if (!caption.empty())
        Caption(card, "Caption", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {cardSize.x - 60, 110}},
                std::move(caption), 42, tone::kPale);
    return Modal{panel, card};
}

std::vector<Node> ButtonRow(Node card, float bottom, Vec2 size, float gap,
                            const std::vector<RowButton>& buttons) {
    std::vector<Node> made;
    const float count = static_cast<float>(buttons.size());
    const float width = count * size.x + (count - 1) * gap;
    // Centre of the first button, measured from the card's middle. Three buttons 300 wide with a
    // gap of 40 make a width of 980, so x runs -340, 0, 340.
    float x = -width * 0.5f + size.x * 0.5f;
    for (const RowButton& b : buttons) {
        made.push_back(MenuButton(card, b.name, Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, bottom}, size},
                                  b.label, size.y * 0.38f, b.color, b.presses));
        x += size.x + gap;
    }
    return made;
}

Node StatRow(Node parent, std::string name, const Place& place, std::string title, Color fill, float amount) {
    Node row = Widget(parent, std::move(name), place);
    // Read as the row's real size, so `place` must be pinned to a point, not stretched. A 600 wide
    // row gives the label's share 204 and the frame 396.
    const Vec2 size = place.size;
    const float labelWidth = size.x * 0.34f;
    Caption(row, "Label", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {labelWidth - 10, size.y}},
            std::move(title), size.y * 0.62f, tone::kPale, "Left");
    Node frame = Picture(
        row, "Frame",
        Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {labelWidth, 0}, {size.x - labelWidth, size.y * 0.62f}},
        "sprites/bar_frame.png", tone::kWhite);
    // The negative size insets the fill by 6 on each side, which leaves the frame's border
    // showing.
    Node bar = Widget(frame, "Fill", Fill({-12, -12}));
    bar.Add("Image")
        .Set("sprite", "sprites/bar_fill.png")
        .Set("color", ToValue(fill))
        .Set("raycastTarget", false)
        .Set("fillAmount", amount)
        .Set("fillMethod", "Horizontal");
    return bar;
}

}  // namespace jw::scenegen
