// Lays text out in a rect: runs of one style (colour, pixel size, bold) become glyph quads, with lines
// broken at newlines and, when a line would run past the rect's width, at the last space before it (a
// single word longer than the rect breaks where it overflows). Lines are aligned left, centred or
// right, and the block top, middle or bottom, as the alignment asks. Text may overflow the rect
// vertically; nothing is clipped.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/FontLibrary.hpp"
#include "platform/math/Math.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/WidgetEnums.hpp"

namespace jw {

struct TextRun {
    std::string text;  // UTF-8
    Color color;
    float pixelSize = 14;
    bool bold = false;
};

struct PlacedGlyph {
    UiRect rect;
    Vec4 uv;  // u left, v bottom, u right, v top
    Color color;
    GLuint texture = 0;
};

class TextLayout {
  public:
    explicit TextLayout(FontLibrary& fonts) : fonts_(fonts) {}

    std::vector<PlacedGlyph> Place(const std::vector<TextRun>& runs, UiRect rect, TextAlignment alignment);

  private:
    struct Char {
        char32_t code;
        size_t run;
        float advance;  // kerning with the previous character of the same run included
    };
    struct Line {
        size_t begin, end;  // [begin, end) in chars_, trailing spaces left out
        float width = 0;
        float ascent = 0;
        float descent = 0;
        float height = 0;
    };

    void Decode(const std::vector<TextRun>& runs);
    void BreakLines(float maxWidth);
    void Measure(Line& line) const;

    FontLibrary& fonts_;
    std::vector<FontLibrary::Sized> styles_;  // per run
    std::vector<Char> chars_;
    std::vector<Line> lines_;
};

}  // namespace jw
