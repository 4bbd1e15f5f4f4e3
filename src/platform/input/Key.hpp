// Keyboard keys and mouse buttons by our own names, and the key names the automation driver and the
// settings use ("E", "Space", "LeftShift").
#pragma once

#include <optional>
#include <string_view>

namespace jw {

enum class Key {
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Up, Down, Left, Right,
    Space, Escape, Return, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash,
    // clang-format on
    Count  // not a key: the number of keys
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A", "7", "Space", "F5", "LeftShift"; "?" for Key::Count.
std::string_view KeyName(Key key);
// The inverse of KeyName, ignoring case; nullopt for a name no key has.
std::optional<Key> KeyFromName(std::string_view name);

enum class MouseButton { Left, Right, Middle, Count };

constexpr int kMouseButtonCount = static_cast<int>(MouseButton::Count);

}  // namespace jw
