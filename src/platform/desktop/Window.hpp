// The game's window: an SDL2 window with an OpenGL 3.3 core context made current on this thread,
// resizable, with vsync where the display offers it and a full-screen switch. A hidden window gives
// the picture tests and benchmarks a context to render offscreen with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Result.hpp"

struct SDL_Window;

namespace jw {

class Window {
  public:
    struct Options {
        std::string title = "Jetwash";
        int width = 1920;
        int height = 1080;
        bool fullscreen = false;
        bool hidden = false;
        bool vsync = true;
        // Refuse SDL's stand-ins for a display (its offscreen and dummy drivers), which it falls back
        // to on its own when there is none: a game nobody can see is no game. Tests and benchmarks
        // draw offscreen anyway and accept them. Asking for a driver by SDL_VIDEODRIVER is honoured.
        bool needDisplay = false;
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    // Starts SDL's video (once per window; SDL counts) and opens the window. The error says why, in a
    // way a player can act on (no display, no OpenGL 3.3).
    static Result<std::unique_ptr<Window>> Open(const Options& options);
    // Only Open makes windows; the key keeps the constructor usable by std::make_unique alone.
    struct Key {};
    explicit Window(Key) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the GL framebuffer (larger than the window's size on high-density screens).
    Size DrawableSize() const;
    // Window coordinates, which mouse and touch events come in.
    Size WindowSize() const;
    uint32_t Id() const;
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // Shows the frame drawn into the back buffer.
    void Present();
    SDL_Window* Handle() const { return window_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
};

}  // namespace jw
