#include "platform/ui/RichText.hpp"

#include <charconv>
#include <optional>
#include <string_view>

namespace jw {

namespace {

struct Style {
    std::vector<Color> colors;
    int bold = 0;
    std::vector<int> sizes;
};

std::optional<Color> ParseHexColor(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 1 + i * 2;
        auto [end, ec] = std::from_chars(first, first + 2, value, 16);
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

// Applies a tag to the style; false when `tag` is not markup.
bool ApplyTag(std::string_view tag, Style& style) {
    if (tag == "b") return ++style.bold, true;
    if (tag == "/b") return style.bold = style.bold > 0 ? style.bold - 1 : 0, true;
    if (tag == "/color") {
        if (!style.colors.empty()) style.colors.pop_back();
        return true;
    }
    if (tag == "/size") {
        if (!style.sizes.empty()) style.sizes.pop_back();
        return true;
    }
    if (tag.starts_with("color=")) {
        auto c = ParseHexColor(tag.substr(6));
        if (c) style.colors.push_back(*c);
        return c.has_value();
    }
    if (tag.starts_with("size=")) {
        auto s = ParseSize(tag.substr(5));
        if (s) style.sizes.push_back(*s);
        return s.has_value();
    }
    return false;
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
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (close != std::string::npos) {
            const std::string_view tag = std::string_view(text).substr(i + 1, close - i - 1);
            Style next = style;
            if (ApplyTag(tag, next)) {
                flush();
                style = std::move(next);
                i = close;
                continue;
            }
        }
        run += text[i];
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
