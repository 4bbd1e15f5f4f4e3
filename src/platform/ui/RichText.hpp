// A text with inline markup: <color=#rrggbb> (or #rrggbbaa), <b> and <size=N>, each closed by its
// </color>, </b> or </size>. The string is kept as written; Spans() splits it into runs of one style
// for the renderer, and PlainText() is what the player reads. Anything between angle brackets that is
// not one of these tags is ordinary text.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Text.hpp"

namespace jw {

struct TextSpan {
    std::string text;
    Color color;
    bool bold = false;
    int size = 14;
    bool operator==(const TextSpan&) const = default;
};

class RichText : public Text {
  public:
    static constexpr const char* kTypeName = "RichText";
    std::vector<TextSpan> Spans() const;
    std::string PlainText() const override;
};

}  // namespace jw
