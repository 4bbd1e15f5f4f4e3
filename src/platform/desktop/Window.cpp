/*
 * Opens an SDL2 window with an OpenGL context, switches it to and from full screen, presents
 * frames and tears everything down again. Open holds the steps that can fail, in the order SDL
 * needs: video start, context attributes, window, context, version check, swap interval. The other
 * methods pass the stored window handle straight to SDL, so they rely on Open having succeeded.
 */
#include "platform/desktop/Window.hpp"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2: emscripten declares the calls, the browser provides them
#else
#include <epoxy/gl.h>
#endif
#include <fmt/format.h>

#include <string_view>

#include "platform/log/Log.hpp"

namespace jw {

namespace {

// SDL chooses the window's pixel format from these attributes, so they must be set before
// SDL_CreateWindow; set later they would not affect that window.
void RequestContext() {
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

bool IsStandIn(const char* driver) {
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || driver == nullptr) return false;
    const std::string_view d(driver);
    return d == "offscreen" || d == "dummy" || d == "evdev";
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const Options& options) {
    const Error noDisplay{
        "cannot open a window: there is no display (DISPLAY and WAYLAND_DISPLAY are unset)"};
    // Checked before SDL probes its drivers, which would print their own complaints first.
    if (options.needDisplay && SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("DISPLAY") == nullptr &&
        SDL_getenv("WAYLAND_DISPLAY") == nullptr)
        return noDisplay;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{fmt::format("cannot open a window: {} (is there a display?)", SDL_GetError())};
    if (options.needDisplay && IsStandIn(SDL_GetCurrentVideoDriver())) {
        // No Window exists yet to undo the video start in its destructor, so this path does it by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return noDisplay;
    }
    // Made before anything else can fail, so its destructor balances the video start on every path.
    auto window = std::make_unique<Window>(Key{});
    RequestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (window->window_ == nullptr)
        return Error{fmt::format("cannot open a {}x{} OpenGL window: {}", options.width, options.height,
                                 SDL_GetError())};
    // SDL also makes the new context current on this thread, which the version check and
    // glGetString below depend on.
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr)
        return Error{fmt::format("cannot make an OpenGL 3.3 core context: {}", SDL_GetError())};
#ifndef __EMSCRIPTEN__
    // epoxy packs the version as major * 10 + minor: 3.3 is 33, and a 2.1 display gives 21,
    // reported as "2.1".
    if (epoxy_gl_version() < 33)
        return Error{fmt::format("OpenGL 3.3 is needed; this display offers {}.{}", epoxy_gl_version() / 10,
                                 epoxy_gl_version() % 10)};
#endif
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info(
            fmt::format("vsync is not available here ({}); frames are paced by the clock", SDL_GetError()));
    // Set explicitly, because a driver's default interval need not be 0.
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    Log::Info(
        fmt::format("OpenGL {} on {} ({} video)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver()));
    return window;
}

Window::~Window() {
    // The context goes before the window it was made for. Either may be null when Open gave up
    // halfway, but the video start has succeeded by the time a Window exists, so the quit is
    // unconditional.
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Window::Size Window::DrawableSize() const {
    Size s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

Window::Size Window::WindowSize() const {
    Size s;
    SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

uint32_t Window::Id() const {
    return SDL_GetWindowID(window_);
}

bool Window::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test also
    // holds for the desktop mode that SetFullscreen uses.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
    // A failed switch is logged and not returned; callers that need the outcome can ask
    // IsFullscreen, which reads SDL's flags.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(fmt::format("cannot switch full screen {}: {}", on ? "on" : "off", SDL_GetError()));
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace jw
