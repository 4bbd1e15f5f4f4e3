// Widget helpers for the menus and the gameplay panels: a button that calls several operations (its
// own and the click sound's), a full-screen menu page with a heading and a back button, a card with a
// title, a caption and a row of buttons, and the shop's and the mode list's repeated pieces. Sizes are
// reference pixels of a canvas that keeps the reference height (1080) on every shape, so a layout
// must fit the narrowest landscape screen the game supports: 4:3, 1440 wide.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Widgets.hpp"

namespace jw::scenegen {

// The narrowest canvas width a menu or panel is laid out for (4:3 at the reference height).
constexpr float kNarrowestWidth = 1440;
// A thumb-sized control's least height in reference pixels.
constexpr float kThumbHeight = 120;

namespace tone {
const Color kGreen{0.2f, 0.72f, 0.35f, 1};
const Color kOrange{0.98f, 0.62f, 0.12f, 1};
const Color kGrey{0.45f, 0.5f, 0.58f, 1};
const Color kRed{0.8f, 0.3f, 0.28f, 1};
const Color kBlue{0.1f, 0.42f, 0.78f, 1};
const Color kBrightBlue{0.2f, 0.5f, 0.9f, 1};
const Color kGold{1, 0.84f, 0.3f, 1};
const Color kInk{0.08f, 0.12f, 0.2f, 1};
const Color kPale{0.85f, 0.92f, 1, 1};
const Color kWhite{1, 1, 1, 1};
}  // namespace tone

// Every call a button makes, in order (the listener list of "onPress").
Value CallsAll(const std::vector<Press>& presses);

// A text that only shows: taps go through it.
Node Caption(Node parent, std::string name, const Place& place, std::string text, float fontSize,
             Color color = tone::kWhite, std::string alignment = "Center");
// An image that only shows.
Node Picture(Node parent, std::string name, const Place& place, std::string sprite, Color color);

// A rounded button with a centred "Label" that calls `presses` in order.
Node MenuButton(Node parent, std::string name, const Place& place, std::string label, float fontSize,
                Color color, const std::vector<Press>& presses);

// A full-screen page of the menu: a "Background" of `color` (none when transparent), a "Heading"
// at the top and, when `back` is given, a "Back" button in the top-left corner.
struct Page {
    Node root;
    Node back;
};
Page MenuPage(Node parent, std::string name, std::string heading, Color background,
              const std::vector<Press>& back);

// A modal panel: a full-screen shade that takes every tap (the panel's own image) with a "Card" in
// its middle carrying a "Heading" and, if given, a "Caption" under it. Returns the panel and its card.
struct Modal {
    Node panel;
    Node card;
};
Modal ModalPanel(Node parent, std::string name, Vec2 cardSize, std::string title, std::string caption = "",
                 Color shade = {0, 0, 0, 0.6f});

// One button of a row laid out by ButtonRow: its name, label, colour and the operations it calls.
struct RowButton {
    std::string name;
    std::string label;
    Color color;
    std::vector<Press> presses;
};
// Buttons side by side along the bottom of `card`, `bottom` above its edge, each `size`, centred
// with `gap` between them. Returns them in order.
std::vector<Node> ButtonRow(Node card, float bottom, Vec2 size, float gap,
                            const std::vector<RowButton>& buttons);

// A label on the left and a horizontal bar (a "Frame" with a "Fill") on the right, `size` overall;
// returns the fill image's object.
Node StatRow(Node parent, std::string name, const Place& place, std::string title, Color fill, float amount);

}  // namespace jw::scenegen
