/*
 * Turns styled text runs into positioned glyph boxes inside a rectangle, with y pointing up. Place
 * drives three steps in a fixed order: Decode fills styles_ and chars_ from the runs, BreakLines
 * splits chars_ into lines_, and Measure gives each line its width and height. Place then walks
 * the lines from the top down and emits boxes. The vectors are cleared and refilled on each call,
 * so one TextLayout handles one text at a time.
 */
#include "platform/desktop/TextLayout.hpp"

#include <algorithm>

#include "platform/base/Utf8.hpp"

namespace jw {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

// Adds one style per run, even without an atlas, so a character's run number indexes both styles_
// and runs.
void TextLayout::Decode(const std::vector<TextRun>& runs) {
    styles_.clear();
    chars_.clear();
    for (size_t r = 0; r < runs.size(); ++r) {
        styles_.push_back(fonts_.Get(runs[r].bold, runs[r].pixelSize));
        const FontLibrary::Sized& style = styles_.back();
        // Starts again with each run, so no kerning is applied between two runs, whose atlases may
        // differ.
        char32_t previous = 0;
        for (char32_t c : DecodeUtf8(runs[r].text)) {
            float advance = 0;
            if (style.atlas && c != U'\n') {
                advance = style.atlas->Find(c).advance * style.scale;
                // Kerning is part of the later character's advance: an advance of 10 with kerning
                // -1 is stored as 9.
                if (previous != 0) advance += style.atlas->Kerning(previous, c) * style.scale;
            }
            chars_.push_back({c, r, advance});
            previous = c == U'\n' ? 0 : c;
        }
    }
}

// Lines are half-open index ranges, and a maxWidth of zero or less turns wrapping off. With
// advances of 10 and a maxWidth of 50, "aaa bbb" passes the edge at index 5; it breaks at the
// space, index 3, and the new line starts at 4 with width 20.
void TextLayout::BreakLines(float maxWidth) {
    lines_.clear();
    size_t begin = 0;
    size_t lastSpace = SIZE_MAX;
    float width = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
        const Char& c = chars_[i];
        if (c.code == U'\n') {
            // The line break belongs to neither line, so text that ends with one gets an empty
            // last line.
            lines_.push_back({begin, i});
            begin = i + 1, lastSpace = SIZE_MAX, width = 0;
            continue;
        }
        if (IsSpace(c.code)) lastSpace = i;
        width += c.advance;
        // Spaces may hang over the edge, and the first character of a line stays however narrow
        // the rectangle, so each line makes progress.
        if (maxWidth <= 0 || width <= maxWidth || IsSpace(c.code) || i == begin) continue;
        // Over the edge: break at the last space, or before this character inside one long word.
        const size_t cut = lastSpace != SIZE_MAX ? lastSpace : i;
        lines_.push_back({begin, cut});
        begin = lastSpace != SIZE_MAX ? lastSpace + 1 : i;
        lastSpace = SIZE_MAX;
        width = 0;
        for (size_t k = begin; k <= i; ++k) width += chars_[k].advance;
    }
    lines_.push_back({begin, chars_.size()});
    // Spaces at the end go before measuring, or they would push centred and right-aligned text to
    // the left.
    for (Line& line : lines_) {
        while (line.end > line.begin && IsSpace(chars_[line.end - 1].code)) --line.end;
        Measure(line);
    }
}

void TextLayout::Measure(Line& line) const {
    line.width = 0;
    for (size_t i = line.begin; i < line.end; ++i) line.width += chars_[i].advance;
    // An empty line takes the height of the style it sits in.
    const size_t from = line.begin < chars_.size() ? chars_[line.begin].run : styles_.size() - 1;
    const size_t to = line.end > line.begin ? chars_[line.end - 1].run : from;
    for (size_t r = from; r <= to && r < styles_.size(); ++r) {
        const FontLibrary::Sized& s = styles_[r];
        if (!s.atlas) continue;
        line.ascent = std::max(line.ascent, s.atlas->Ascent() * s.scale);
        line.descent = std::min(line.descent, s.atlas->Descent() * s.scale);
        line.height = std::max(line.height, s.atlas->LineHeight() * s.scale);
    }
}

std::vector<PlacedGlyph> TextLayout::Place(const std::vector<TextRun>& runs, UiRect rect,
                                           TextAlignment alignment) {
    std::vector<PlacedGlyph> out;
    Decode(runs);
    if (styles_.empty() || !fonts_.HasFont()) return out;
    BreakLines(rect.width);
    // Alignment: 0, 1, 2 for left/top, centre/middle, right/bottom.
    const int a = static_cast<int>(alignment);
    // Relies on the enum running row by row: 5 gives column 2, row 1, which is right and middle.
    const int column = a % 3, row = a / 3;
    float block = 0;
    for (const Line& line : lines_) block += line.height;
    // For a rectangle at y 0 of height 100 and a block of 40, the top is 100, 70 or 40 for rows 0,
    // 1 and 2.
    float top = rect.y + rect.height - (rect.height - block) * 0.5f * static_cast<float>(row);
    for (const Line& line : lines_) {
        const float baseline = top - line.ascent;
        float pen = rect.x + (rect.width - line.width) * 0.5f * static_cast<float>(column);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Char& c = chars_[i];
            const FontLibrary::Sized& s = styles_[c.run];
            if (s.atlas && !IsSpace(c.code)) {
                const FontAtlas::Glyph& g = s.atlas->Find(c.code);
                // The kerning belongs before the glyph: place it at the end of this advance's gap.
                const float x = pen + c.advance - g.advance * s.scale;
                const UiRect box{x + g.left * s.scale, baseline + g.bottom * s.scale,
                                 (g.right - g.left) * s.scale, (g.top - g.bottom) * s.scale};
                // Glyphs without an area produce no box, but the pen still moves past them.
                if (box.width > 0 && box.height > 0)
                    out.push_back({box, {g.u0, g.v0, g.u1, g.v1}, runs[c.run].color, s.atlas->Texture()});
            }
            pen += c.advance;
        }
        top -= line.height;
    }
    return out;
}

}  // namespace jw
