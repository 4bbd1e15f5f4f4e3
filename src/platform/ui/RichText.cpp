/*
 * Splits marked-up text into runs of one style in a single pass from left to right. At each '<'
 * the pass looks for a nearby '>' and parses what lies between into a Tag; if that works, the run
 * gathered so far is flushed before the tag changes the Style. Whatever fails to parse or would
 * nest too deep stays in the run as ordinary characters. The Style lives for one call only, so
 * each call works from the text as it is then.
 */
#include "platform/ui/RichText.hpp"

#include <charconv>
#include <optional>
#include <string_view>

namespace jw {

namespace {

// The tags open at the current point. The back of each vector is the innermost value, and an empty
// one means the widget's own colour or size.
struct Style {
    std::vector<Color> colors;
    int bold = 0;
    std::vector<int> sizes;
};

// With six digits the loop runs three times and alpha keeps its 1: "#ff8000" gives 1, about 0.5, 0
// and 1.
std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 1 + i * 2;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
        // from_chars stops at a bad character without an error, so "1g" reads as 1; only the end
        // check refuses it.
        if (ec != std::errc() || end != first + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<int> ParseSize(std::string_view digits) {
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value <= 0 || value > 1000)
        return std::nullopt;
    return value;
}

// The longest tag there is ("color=#rrggbbaa") and the deepest nesting honoured: a '<' is looked at
// only that far ahead, and tags past the depth show as text, so markup costs time linear in the text.
constexpr size_t kLongestTag = 16;
constexpr size_t kMaxNesting = 64;

// One parsed tag, applied only once the text before it has been flushed in the old style.
struct Tag {
    enum class Kind { Bold, EndBold, Color, EndColor, Size, EndSize } kind;
    Color color;
    int size = 0;
};

std::optional<Tag> ParseTag(std::string_view tag) {
    using Kind = Tag::Kind;
    if (tag == "b") return Tag{Kind::Bold, {}, 0};
    if (tag == "/b") return Tag{Kind::EndBold, {}, 0};
    if (tag == "/color") return Tag{Kind::EndColor, {}, 0};
    if (tag == "/size") return Tag{Kind::EndSize, {}, 0};
    if (tag.starts_with("color="))
        if (auto c = ParseHexColor(tag.substr(6))) return Tag{Kind::Color, *c, 0};
    if (tag.starts_with("size="))
        if (auto s = ParseSize(tag.substr(5))) return Tag{Kind::Size, {}, *s};
    return std::nullopt;
}

// Closing tags pass at any depth, or a full stack could never be emptied again.
bool TooDeep(const Tag& tag, const Style& style) {
    const size_t depth = static_cast<size_t>(style.bold) + style.colors.size() + style.sizes.size();
    const bool opens =
        tag.kind == Tag::Kind::Bold || tag.kind == Tag::Kind::Color || tag.kind == Tag::Kind::Size;
    return opens && depth >= kMaxNesting;
}

void ApplyTag(const Tag& tag, Style& style) {
    switch (tag.kind) {
        case Tag::Kind::Bold:
            ++style.bold;
            break;
        case Tag::Kind::EndBold:
            // A stray </b> must not take the count below zero: TooDeep casts it to size_t, where
            // -1 becomes a huge depth.
            style.bold = style.bold > 0 ? style.bold - 1 : 0;
            break;
        case Tag::Kind::Color:
            style.colors.push_back(tag.color);
            break;
        case Tag::Kind::EndColor:
            if (!style.colors.empty()) style.colors.pop_back();
            break;
        case Tag::Kind::Size:
            style.sizes.push_back(tag.size);
            break;
        case Tag::Kind::EndSize:
            if (!style.sizes.empty()) style.sizes.pop_back();
            break;
    }
}

}  // namespace

std::vector<TextSpan> RichText::Spans() const {
    std::vector<TextSpan> spans;
    Style style;
    std::string run;
    auto flush = [&] {
        if (run.empty()) return;
        spans.push_back(TextSpan{run, style.colors.empty() ? color : style.colors.back(), style.bold > 0,
                                 style.sizes.empty() ? fontSize : style.sizes.back()});
        run.clear();
    };
    const std::string_view all(text);
    for (size_t i = 0; i < all.size(); ++i) {
        // The window holds '<', the longest tag and '>', hence the + 2. The result counts from i:
        // in "<b>" it is 2, so the tag is the 1 character after '<'.
        const size_t close =
            all[i] == '<' ? all.substr(i, kLongestTag + 2).find('>') : std::string_view::npos;
        if (close != std::string_view::npos) {
            const auto tag = ParseTag(all.substr(i + 1, close - 1));
            if (tag && !TooDeep(*tag, style)) {
                flush();
                ApplyTag(*tag, style);
                // Lands on the '>', and the loop's own ++i steps past it.
                i += close;
                continue;
            }
        }
        run += all[i];
    }
    flush();
    return spans;
}

std::string RichText::PlainText() const {
    std::string plain;
    for (const TextSpan& s : Spans()) plain += s.text;
    return plain;
}

}  // namespace jw
