// The game in a browser tab: the desktop game's window, renderer, input and sound on WebGL2, with its
// frame run by the page's animation frames instead of a loop of its own. This file implements, for
// the browser build, the window functions that platform/desktop/DesktopApp.hpp declares.
#pragma once

#include <memory>

#include "platform/base/Result.hpp"
#include "platform/desktop/DesktopApp.hpp"
#include "platform/desktop/SdlInput.hpp"
#include "platform/desktop/Window.hpp"
#include "platform/scene/Engine.hpp"

namespace jw {

class Renderer;

class WebApp final : public EngineSystem {
  public:
    static Result<std::unique_ptr<WebApp>> Open(const WindowOptions& options);
    struct Key {};
    WebApp(Key, std::unique_ptr<Window> window);
    ~WebApp() override;
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // One animation frame: events, a game frame, drawing, and the saved files' sync.
    void Frame();
    void OnSceneLoaded(Scene& scene) override;
    void OnDraw(Scene& scene) override;

  private:
    void StartAudio();
    void PumpEvents();
    void Handle(const SDL_Event& event);
    void SetHidden(bool hidden);
    void DrawCurrent();

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    SdlInput input_;
    Window::Size drawable_;
    double lastSeconds_ = -1;
    bool drewThisFrame_ = false;
    bool drewFirstFrame_ = false;
};

}  // namespace jw
