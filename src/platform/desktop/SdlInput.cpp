/*
 * Translates SDL events into calls that queue keys, mouse actions and touches on Input. Handle
 * sorts events by type, leaving keys and fingers to their own methods. The held sets and the
 * finger maps record what the game believes is down: a press is queued only if it was up, a
 * release only if it was down. ReleaseAll empties that same state, so a release arriving
 * afterwards finds nothing held and is dropped.
 */
#include "platform/desktop/SdlInput.hpp"

#include <SDL.h>

#include <optional>
#include <utility>

namespace jw {

namespace {

// Keys outside the letter, digit and function-key runs.
constexpr std::pair<SDL_Scancode, Key> kOtherKeys[] = {
    {SDL_SCANCODE_0, Key::Digit0},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return},
    {SDL_SCANCODE_KP_ENTER, Key::Return},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftControl},
    {SDL_SCANCODE_RCTRL, Key::RightControl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
};

// Works only while the engine's Key values run in SDL's order without gaps: D is 3 after A in SDL,
// so it must be Key::A + 3.
Key Offset(Key first, int by) {
    return static_cast<Key>(static_cast<int>(first) + by);
}

std::optional<Key> KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Offset(Key::A, s - SDL_SCANCODE_A);
    // SDL places 0 after 9, so this run covers 1 to 9 and 0 is found in the table.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Offset(Key::Digit1, s - SDL_SCANCODE_1);
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Offset(Key::F1, s - SDL_SCANCODE_F1);
    for (const auto& [code, key] : kOtherKeys)
        if (code == s) return key;
    return std::nullopt;
}

// Other buttons, such as the side ones, give no value and Handle drops them.
std::optional<MouseButton> ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

// With an 800x600 window and a 1600x1200 drawable both scales are 2, so pointer (0, 0) becomes (1,
// 1199). A window side of zero gives scale 1 instead of a division by zero.
Vec2 SdlInput::ToScreen(float x, float y, Window::Size window, Window::Size drawable) {
    const float sx =
        window.width > 0 ? static_cast<float>(drawable.width) / static_cast<float>(window.width) : 1.0f;
    const float sy =
        window.height > 0 ? static_cast<float>(drawable.height) / static_cast<float>(window.height) : 1.0f;
    // The centre of the pixel under the pointer, counted up from the bottom.
    return {(x + 0.5f) * sx, static_cast<float>(drawable.height) - (y + 0.5f) * sy};
}

void SdlInput::Handle(const SDL_Event& e, Window::Size window, Window::Size drawable) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(e);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch: the finger speaks
            lastMouse_ =
                ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), window, drawable);
            input_.QueueMouseMove(lastMouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = ButtonOf(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || !button) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Stored even when the button event is dropped below, because ReleaseAll reports its
            // releases at this position.
            lastMouse_ =
                ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y), window, drawable);
            // insert fails when the button is already down and erase returns 0 when it is not, so
            // both a second press and a stray release stop here.
            if (down ? !heldButtons_.insert(*button).second : heldButtons_.erase(*button) == 0) break;
            input_.QueueMouseButton(*button, down, lastMouse_);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e, drawable);
            break;
        default:
            break;
    }
}

void SdlInput::HandleKey(const SDL_Event& e) {
    // After ReleaseAll a key still held physically sends only repeats, so it stays up for the game
    // until it is pressed anew.
    if (e.key.repeat != 0) return;  // the game sees a key go down once, however long it is held
    const auto key = KeyOf(e.key.keysym.scancode);
    if (!key) return;
    const bool down = e.type == SDL_KEYDOWN;
    // The same filter as for mouse buttons; it drops the late release of a key that ReleaseAll has
    // already let go.
    if (down ? !heldKeys_.insert(*key).second : heldKeys_.erase(*key) == 0) return;
    input_.QueueKey(*key, down);
}

// With fingers 1, 2 and 3 down, lifting 2 frees its id and the next finger gets 2 again. Only a
// finger going down may allocate; a move or lift from an unknown finger, such as one cancelled by
// ReleaseAll, gets -1 and is ignored.
int SdlInput::FingerId(int64_t sdlFinger, bool allocate) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest free id from 1 (0 is the mouse), as touch screens number fingers.
    std::set<int> used;
    for (const auto& entry : fingers_) used.insert(entry.second);
    int id = 1;
    while (used.count(id) != 0) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

void SdlInput::HandleFinger(const SDL_Event& e, Window::Size drawable) {
    const int64_t sdlFinger = e.tfinger.fingerId;
    // SDL gives touches as fractions of the window from its top-left, so only the drawable size is
    // needed: y 0.25 of 1200 pixels becomes 900 from the bottom.
    const Vec2 at{e.tfinger.x * static_cast<float>(drawable.width),
                  (1.0f - e.tfinger.y) * static_cast<float>(drawable.height)};
    const int id = FingerId(sdlFinger, e.type == SDL_FINGERDOWN);
    if (id < 0) return;
    // Kept for ReleaseAll, which has no event to take a position from. It is written for every
    // finger that has an id, so the two maps hold the same fingers.
    fingerAt_[sdlFinger] = at;
    if (e.type == SDL_FINGERDOWN) input_.QueueTouch(id, TouchPhase::Began, at);
    if (e.type == SDL_FINGERMOTION) input_.QueueTouch(id, TouchPhase::Moved, at);
    if (e.type == SDL_FINGERUP) {
        input_.QueueTouch(id, TouchPhase::Ended, at);
        // Erased after the Ended touch is queued; this is what makes the id free for the next
        // finger.
        fingers_.erase(sdlFinger);
        fingerAt_.erase(sdlFinger);
    }
}

void SdlInput::ReleaseAll() {
    for (Key k : heldKeys_) input_.QueueKey(k, false);
    heldKeys_.clear();
    // No event comes with these releases, so they use the last known pointer position.
    for (MouseButton b : heldButtons_) input_.QueueMouseButton(b, false, lastMouse_);
    heldButtons_.clear();
    // Fingers the platform took away end without a press.
    for (const auto& [sdl, id] : fingers_) input_.QueueTouch(id, TouchPhase::Canceled, fingerAt_[sdl]);
    fingers_.clear();
    fingerAt_.clear();
}

}  // namespace jw
