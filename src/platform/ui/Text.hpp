// A line or block of text in the UI font, placed in its rect by its alignment.
#pragma once

#include <string>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/WidgetEnums.hpp"

namespace jw {

class Text : public Graphic {
  public:
    static constexpr const char* kTypeName = "Text";
    std::string text;
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::TopLeft;

    static void Describe(TypeBuilder<Text>& t);

    // What a player reads: the text without any markup.
    virtual std::string PlainText() const { return text; }
};

}  // namespace jw
