#include "platform/web/WebApp.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <fmt/format.h>

#include <cstdio>

#include "platform/desktop/DesktopCommands.hpp"
#include "platform/desktop/Renderer.hpp"
#include "platform/desktop/SdlAudioBackend.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/web/WebStorage.hpp"

namespace jw {

namespace {

// Tells the page that the game has drawn its first frame (the page's loading note goes away, and the
// browser test measures the time to it).
EM_JS(void, NotePageFirstFrame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

// Tells the page which scene by build index is up (-1: a scene outside the build list).
EM_JS(void, NotePageScene, (int buildIndex), {
    if (Module.onSceneChange) Module.onSceneChange(buildIndex);
});

void RunAnimationFrame(void* app) {
    static_cast<WebApp*>(app)->Frame();
}

}  // namespace

int RunWindowed(const WindowOptions& options) {
    // The app lives as long as the page: the browser calls its frame from now on.
    static std::unique_ptr<WebApp> app;
    auto opened = WebApp::Open(options);
    if (!opened) {
        std::fprintf(stderr, "jetwash: %s\n", opened.error().c_str());
        return 1;
    }
    app = std::move(opened.value());
    // Frame rate 0: the page's animation frames. Simulating an infinite loop leaves the caller's stack
    // (the session, input and UI systems) as it is for the frames to use, and never returns.
    emscripten_set_main_loop_arg(&RunAnimationFrame, app.get(), 0, true);
    return 0;
}

int RunWithWindow(const WindowOptions&, const std::function<int()>&) {
    std::fprintf(stderr, "jetwash: a page has no standard input to drive; use the page's Module.drive\n");
    return 1;
}

bool SaveScreenshot(const std::filesystem::path& file) {
    Log::Error(fmt::format("screenshot {}: in the browser the page takes screenshots", file.string()));
    return false;
}

void AddDesktopCommands(Driver&) {
    // The window's own commands (screenshots) belong to the browser's tools on a page.
}

Result<std::unique_ptr<WebApp>> WebApp::Open(const WindowOptions& options) {
    Window::Options w;
    w.width = options.width;
    w.height = options.height;
    auto window = Window::Open(w);
    if (!window) return Error{window.error()};
    return std::make_unique<WebApp>(Key{}, std::move(window.value()));
}

WebApp::WebApp(Key, std::unique_ptr<Window> window)
    : window_(std::move(window)),
      renderer_(std::make_unique<Renderer>()),
      input_(Input::Main()),
      drawable_(window_->DrawableSize()) {
    // A desktop browser's mouse plays as a finger, as in the desktop game; a phone's fingers come as
    // touches of their own.
    Input::Main().SetMouseActsAsTouch(true);
    Engine::Main().AddSystem(this);
    StartAudio();
}

WebApp::~WebApp() {
    Engine::Main().RemoveSystem(this);
    Input::Main().SetMouseActsAsTouch(false);
    AudioBackend::Set(nullptr);
}

void WebApp::StartAudio() {
    // The browser keeps the sound stopped until the player first touches, clicks or types; SDL starts
    // it then.
    SdlAudioBackend::StartForCurrentScene();
}

void WebApp::Frame() {
    Engine& engine = Engine::Main();
    const double now = emscripten_get_now() / 1000.0;
    const double dt = lastSeconds_ < 0 ? 0.0 : now - lastSeconds_;
    lastSeconds_ = now;
    // 1. The page's events; 2. the size the page gives the canvas, in device pixels.
    PumpEvents();
    drawable_ = window_->DrawableSize();
    if (drawable_.width > 0 && drawable_.height > 0) Screen::Set(drawable_.width, drawable_.height);
    // 3. One game frame, drawn through OnDraw; while the page is hidden the game stands still.
    drewThisFrame_ = false;
    if (!engine.Paused()) engine.Frame(dt);
    if (!drewThisFrame_) DrawCurrent();
    // 4. Whatever the frame saved goes on to the browser's storage.
    WebStorage::SyncIfChanged();
    if (!drewFirstFrame_) {
        drewFirstFrame_ = true;
        NotePageFirstFrame();
    }
}

void WebApp::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) Handle(e);
}

void WebApp::Handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_HIDDEN) SetHidden(true);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SHOWN) SetHidden(false);
    // A page cannot close itself: a quit (the tab's close) needs nothing from the game.
    if (!Engine::Main().Paused()) input_.Handle(e, window_->WindowSize(), window_->DrawableSize());
}

void WebApp::SetHidden(bool hidden) {
    Engine& engine = Engine::Main();
    if (hidden == engine.Paused()) return;
    if (hidden) input_.ReleaseAll();
    engine.SetPaused(hidden);
    // No time passes for the game while the page is away.
    lastSeconds_ = -1;
}

void WebApp::OnSceneLoaded(Scene& scene) {
    NotePageScene(scene.BuildIndex());
}

void WebApp::OnDraw(Scene& scene) {
    renderer_->Draw(scene, drawable_.width, drawable_.height);
    drewThisFrame_ = true;
}

void WebApp::DrawCurrent() {
    if (Scene* scene = Engine::Main().CurrentScene()) {
        renderer_->Draw(*scene, drawable_.width, drawable_.height);
    } else {
        renderer_->DrawEmpty(drawable_.width, drawable_.height);
    }
}

}  // namespace jw
