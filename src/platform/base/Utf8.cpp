#include "platform/base/Utf8.hpp"

namespace jw {

namespace {

struct Lead {
    int length;               // bytes in the sequence, 0 for a byte that cannot start one
    unsigned char low, high;  // the range of the second byte (the one that rules out overlong forms,
                              // surrogates and values past U+10FFFF)
    char32_t bits;            // the value bits of the lead byte
};

// The well-formed sequences, by their first byte (the standard's table of well-formed byte sequences).
Lead LeadOf(unsigned char b) {
    if (b < 0x80) return {1, 0, 0, b};
    if (b < 0xC2) return {0, 0, 0, 0};  // a continuation byte, or the lead of an overlong pair
    if (b < 0xE0) return {2, 0x80, 0xBF, static_cast<char32_t>(b & 0x1F)};
    if (b == 0xE0) return {3, 0xA0, 0xBF, 0};
    if (b == 0xED) return {3, 0x80, 0x9F, 0xD};  // stops short of the surrogates
    if (b < 0xF0) return {3, 0x80, 0xBF, static_cast<char32_t>(b & 0x0F)};
    if (b == 0xF0) return {4, 0x90, 0xBF, 0};
    if (b < 0xF4) return {4, 0x80, 0xBF, static_cast<char32_t>(b & 0x07)};
    if (b == 0xF4) return {4, 0x80, 0x8F, 4};  // stops at U+10FFFF
    return {0, 0, 0, 0};
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const Lead lead = LeadOf(static_cast<unsigned char>(text[i]));
        if (lead.length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        char32_t c = lead.bits;
        size_t k = 1;
        for (; k < static_cast<size_t>(lead.length) && i + k < text.size(); ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            const unsigned char low = k == 1 ? lead.low : 0x80;
            const unsigned char high = k == 1 ? lead.high : 0xBF;
            if (b < low || b > high) break;
            c = (c << 6) | (b & 0x3F);
        }
        // A sequence cut short (by a bad byte or the end) is one replacement; the byte that cut it
        // starts the next sequence.
        out.push_back(k == static_cast<size_t>(lead.length) ? c : kReplacementCharacter);
        i += k;
    }
    return out;
}

}  // namespace jw
