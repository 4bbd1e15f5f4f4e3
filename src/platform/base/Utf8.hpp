// Strict UTF-8 decoding for text shown on screen: only the well-formed sequences of the Unicode
// standard decode; overlong forms, UTF-16 surrogates (U+D800..U+DFFF) and values past U+10FFFF do
// not. Each maximal ill-formed part becomes one U+FFFD replacement character, so a label with a bad
// byte shows a mark where it is instead of a wrong letter or nothing.
#pragma once

#include <string_view>
#include <vector>

namespace jw {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

std::vector<char32_t> DecodeUtf8(std::string_view text);

}  // namespace jw
