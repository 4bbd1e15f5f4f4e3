// The game in a window: the SDL2 window and its OpenGL renderer, input and sound, and the loop that
// runs the engine's frames. See README.md in this folder for the frame, step by step.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/base/Result.hpp"
#include "platform/desktop/SdlInput.hpp"
#include "platform/desktop/Window.hpp"
#include "platform/scene/Engine.hpp"

namespace jw {

class Renderer;

struct WindowOptions {
    int width = 1920;
    int height = 1080;
    bool fullscreen = false;
    // Write a PNG of the frame drawn once this much game time (unscaled) has passed, then quit.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAfter = 0;
};

// Runs the current scene in a window until the player closes it or the game quits; the exit code.
// With no display it says so in one line, pointing to --headless, and returns 1.
int RunWindowed(const WindowOptions& options);

// Opens the window, runs `body` (the automation driver, which steps frames that draw into it) and
// closes it; the body's exit code, or 1 without a display.
int RunWithWindow(const WindowOptions& options, const std::function<int()>& body);

// Draws the current scene and writes it to `file` as a PNG; false (with a log line) when there is no
// window or the file cannot be written. For the automation driver, between frames.
bool SaveScreenshot(const std::filesystem::path& file);

class DesktopApp final : public EngineSystem {
  public:
    static Result<std::unique_ptr<DesktopApp>> Open(const WindowOptions& options);
    struct Key {};
    DesktopApp(Key, const WindowOptions& options, std::unique_ptr<Window> window);
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // The open window's app, or null.
    static DesktopApp* Current();

    int Run();
    // Draws the current state into the back buffer and writes it out.
    Status Screenshot(const std::filesystem::path& file);

    void OnDraw(Scene& scene) override;

  private:
    void StartAudio();
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void UpdatePause();
    void DrawCurrent();
    Status WriteBackBuffer(const std::filesystem::path& file) const;
    // The exit code once the screenshot this run was asked for is written.
    std::optional<int> ScreenshotIfDue();

    WindowOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    SdlInput input_;
    Window::Size drawable_;
    bool quit_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    bool drewThisFrame_ = false;
    float renderScale_ = 1.0f;  // the "render.scale" setting
};

}  // namespace jw
