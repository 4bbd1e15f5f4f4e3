// Strict UTF-8: well-formed text decodes, and each maximal ill-formed part (overlong forms,
// surrogates, values past U+10FFFF, stray or missing continuation bytes) is one replacement character.
#include <gmock/gmock.h>

#include "platform/base/Utf8.hpp"

namespace jw::test {
namespace {

// Decodes short byte strings and compares the result, code point by code point, with a
// hand-written list in which this constant marks each ill-formed part. The rows go from valid text
// and range limits to bad forms and sequences cut short.
constexpr char32_t R = kReplacementCharacter;

struct Utf8Case {
    const char* name;
    // The bytes are a C string, which ends at its first zero byte, so a row cannot hold a zero
    // byte in its text.
    const char* bytes;
    // The number of replacements matters: E2 82 is a valid beginning and gives one when cut short,
    // while in E0 80 AF the 80 may not follow E0, so each of the three bytes gives its own.
    std::vector<char32_t> decoded;
};

TEST(Utf8, DecodesWellFormedTextAndReplacesEachBadPart) {
    const Utf8Case cases[] = {
        {"ASCII", "Ab ?", {U'A', U'b', U' ', U'?'}},
        {"two, three and four bytes",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         {U'\u00E9', U'\u20AC', U'\U0001F600'}},
        {"the edges of the ranges",
         "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",
         {U'\u0080', U'\uD7FF', U'\uE000', U'\U0010FFFF'}},
        {"the replacement character itself", "\xEF\xBF\xBD", {R}},
        {"overlong '/' in two bytes", "\xC0\xAF", {R, R}},
        {"overlong NUL", "\xC1\x80", {R, R}},
        {"overlong in three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"low surrogate", "\xED\xBF\xBF", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"bytes that never start a sequence", "\xF5\xFE\xFF", {R, R, R}},
        {"a stray continuation byte", "a\x80z", {U'a', R, U'z'}},
        {"cut short by the end", "a\xE2\x82", {U'a', R}},
        {"cut short by a letter, which still shows", "\xF0\x9F\x98z", {R, U'z'}},
        {"cut short by a new sequence", "\xE2\x82\xC3\xA9", {R, U'\u00E9'}},
        {"empty", "", {}},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Length and order are compared too, so one replacement too many or too few fails the row.
        EXPECT_THAT(DecodeUtf8(c.bytes), ::testing::ElementsAreArray(c.decoded));
    }
}

}  // namespace
}  // namespace jw::test
