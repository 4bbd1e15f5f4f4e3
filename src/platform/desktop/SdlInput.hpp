// Turns SDL's events into the engine's input: keys by position on the keyboard (so WASD stays WASD on
// any layout), mouse moves and buttons (the left button acting as finger 0), and real touches as
// fingers from 1 up. SDL measures from the window's top-left in window units; the engine's screen
// space is drawable pixels from the bottom-left, y up, so every position is scaled and flipped here.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "platform/desktop/Window.hpp"
#include "platform/input/Input.hpp"

union SDL_Event;

namespace jw {

class SdlInput {
  public:
    explicit SdlInput(Input& input) : input_(input) {}

    void Handle(const SDL_Event& event, Window::Size window, Window::Size drawable);
    // Lets go of every key, button and finger still held: the game never sees one stuck down after the
    // window lost them (focus gone, window minimised).
    void ReleaseAll();

    // A window position (top-left origin, window units) in screen space.
    static Vec2 ToScreen(float x, float y, Window::Size window, Window::Size drawable);

  private:
    void HandleKey(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event, Window::Size drawable);
    int FingerId(int64_t sdlFinger, bool allocate);

    Input& input_;
    std::set<Key> heldKeys_;
    std::set<MouseButton> heldButtons_;
    Vec2 lastMouse_{0, 0};
    std::map<int64_t, int> fingers_;    // SDL finger id to ours
    std::map<int64_t, Vec2> fingerAt_;  // their last positions
};

}  // namespace jw
