/*
 * Converts between keys and their names through one table indexed by the key's number. Its order
 * must therefore match the Key enum: an entry out of place would misname keys in both directions.
 */
#include "platform/input/Key.hpp"

#include <array>
#include <cctype>

namespace jw {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Up", "Down", "Left", "Right",
    "Space", "Escape", "Return", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash",
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Different lengths cannot match, and the loop below relies on equal lengths to index both.
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// A value outside the table gives "?" instead of reading past its end.
std::string_view KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

// Searches in table order, ignoring case; an unknown name gives nullopt.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (SameIgnoringCase(kNames[static_cast<size_t>(i)], name)) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace jw
