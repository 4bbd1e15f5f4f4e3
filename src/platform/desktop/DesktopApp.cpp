#include "platform/desktop/DesktopApp.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "platform/base/Settings.hpp"
#include "platform/desktop/PngWriter.hpp"
#include "platform/desktop/Renderer.hpp"
#include "platform/desktop/SdlAudioBackend.hpp"
#include "platform/log/Log.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Screen.hpp"

namespace jw {

namespace {

DesktopApp* current = nullptr;

// While paused the window only redraws now and then, waiting for events in between.
constexpr int kPausedWaitMs = 100;
// The share of a wide window the 3D scene is drawn at (the HUD stays at full size).
constexpr const char* kRenderScaleKey = "render.scale";

using SteadyClock = std::chrono::steady_clock;

}  // namespace

int RunWindowed(const WindowOptions& options) {
    SDL_SetMainReady();
    // SDL turns Ctrl+C and a termination request into a quit event, so the window closes cleanly,
    // but only where no handler is installed; the app's own go back once the window is gone.
    const auto oldInterrupt = std::signal(SIGINT, SIG_DFL);
    const auto oldTerminate = std::signal(SIGTERM, SIG_DFL);
    int code = 1;
    if (auto app = DesktopApp::Open(options)) {
        code = app.value()->Run();
    } else {
        std::cerr << "jetwash: " << app.error() << "; run with --headless to play without a window\n";
    }
    SDL_Quit();
    std::signal(SIGINT, oldInterrupt);
    std::signal(SIGTERM, oldTerminate);
    return code;
}

bool SaveScreenshot(const std::filesystem::path& file) {
    if (current == nullptr) {
        Log::Error(fmt::format("screenshot {}: there is no window to take it from", file.string()));
        return false;
    }
    if (Status s = current->Screenshot(file); !s) {
        Log::Error("screenshot " + s.error());
        return false;
    }
    return true;
}

DesktopApp* DesktopApp::Current() {
    return current;
}

Result<std::unique_ptr<DesktopApp>> DesktopApp::Open(const WindowOptions& options) {
    Window::Options w;
    w.width = options.width;
    w.height = options.height;
    w.fullscreen = options.fullscreen;
    w.needDisplay = true;
    auto window = Window::Open(w);
    if (!window) return Error{window.error()};
    return std::make_unique<DesktopApp>(Key{}, options, std::move(window.value()));
}

DesktopApp::DesktopApp(Key, const WindowOptions& options, std::unique_ptr<Window> window)
    : options_(options),
      window_(std::move(window)),
      renderer_(std::make_unique<Renderer>()),
      input_(Input::Main()),
      drawable_(window_->DrawableSize()) {
    current = this;
    // Every shader compiled now, while the window opens, rather than in the first frames of play.
    renderer_->WarmUp();
    if (Settings::Main().Has(kRenderScaleKey))
        renderScale_ = static_cast<float>(Settings::Main().GetNumber(kRenderScaleKey));
    Input::Main().SetMouseActsAsTouch(true);
    // Drawing only: the app has the input and UI systems latch and route before any frame's draw.
    Engine::Main().AddSystem(this);
    StartAudio();
}

DesktopApp::~DesktopApp() {
    Engine::Main().RemoveSystem(this);
    Engine::Main().SetPaused(false);
    Input::Main().SetMouseActsAsTouch(false);
    AudioBackend::Set(nullptr);
    if (current == this) current = nullptr;
}

void DesktopApp::StartAudio() {
    SdlAudioBackend::StartForCurrentScene();
}

int DesktopApp::Run() {
    Engine& engine = Engine::Main();
    auto last = SteadyClock::now();
    while (!quit_ && !engine.QuitRequested()) {
        const auto frameStart = SteadyClock::now();
        // 1. Platform events: input queued for the engine, window changes, pause and quit.
        PumpEvents();
        if (quit_) break;
        // 2. The screen the UI lays out on is the drawable's size this frame.
        drawable_ = window_->DrawableSize();
        if (drawable_.width > 0 && drawable_.height > 0) Screen::Set(drawable_.width, drawable_.height);
        // 3. One engine frame of the real time since the last (drawn through OnDraw); while paused
        //    the game stands still and the last state is drawn again.
        const double dt = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        drewThisFrame_ = false;
        if (!engine.Paused()) engine.Frame(dt);
        if (!drewThisFrame_) DrawCurrent();
        // 4. A screenshot asked for on the command line ends the run once its time has come.
        if (auto code = ScreenshotIfDue()) return *code;
        window_->Present();
        // 5. Pacing: vsync holds the display's rate; a target frame rate caps it further.
        const int target = Clock::Main().TargetFrameRate();
        if (target > 0 && !engine.Paused())
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<SteadyClock::duration>(
                                                           std::chrono::duration<double>(1.0 / target)));
        if (engine.Paused()) last = SteadyClock::now();  // no time passes for the game while paused
    }
    return 0;
}

void DesktopApp::PumpEvents() {
    SDL_Event e;
    // Paused: sleep until something happens (or a redraw is due) instead of spinning.
    bool have =
        Engine::Main().Paused() ? SDL_WaitEventTimeout(&e, kPausedWaitMs) != 0 : SDL_PollEvent(&e) != 0;
    for (; have; have = SDL_PollEvent(&e) != 0) Handle(e);
}

void DesktopApp::Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) quit_ = true;
    if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e);
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11 && e.key.repeat == 0)
        window_->ToggleFullscreen();
    // Input that arrives while the game stands still is dropped: the player cannot see what it would
    // do. Pausing has already let go of whatever was held.
    if (!Engine::Main().Paused()) input_.Handle(e, window_->WindowSize(), window_->DrawableSize());
}

void DesktopApp::HandleWindowEvent(const SDL_Event& e) {
    if (e.window.windowID != window_->Id()) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
        default:
            break;
    }
    UpdatePause();
}

void DesktopApp::UpdatePause() {
    // A screenshot run must reach its time whatever the window manager does with focus.
    const bool paused = !options_.screenshot && (!focused_ || minimised_);
    Engine& engine = Engine::Main();
    if (paused == engine.Paused()) return;
    if (paused) input_.ReleaseAll();
    engine.SetPaused(paused);
}

void DesktopApp::OnDraw(Scene& scene) {
    renderer_->RenderScale(Renderer::SceneScaleFor(renderScale_, drawable_.width));
    renderer_->Draw(scene, drawable_.width, drawable_.height);
    drewThisFrame_ = true;
}

void DesktopApp::DrawCurrent() {
    if (Scene* scene = Engine::Main().CurrentScene()) {
        renderer_->RenderScale(Renderer::SceneScaleFor(renderScale_, drawable_.width));
        renderer_->Draw(*scene, drawable_.width, drawable_.height);
    } else {
        renderer_->DrawEmpty(drawable_.width, drawable_.height);
    }
}

Status DesktopApp::WriteBackBuffer(const std::filesystem::path& file) const {
    const std::vector<uint8_t> pixels = renderer_->ReadPixels(0, 0, drawable_.width, drawable_.height);
    return WritePng(file, drawable_.width, drawable_.height, pixels);
}

Status DesktopApp::Screenshot(const std::filesystem::path& file) {
    drawable_ = window_->DrawableSize();
    DrawCurrent();
    return WriteBackBuffer(file);
}

std::optional<int> DesktopApp::ScreenshotIfDue() {
    if (!options_.screenshot || !drewThisFrame_) return std::nullopt;
    if (Clock::Main().UnscaledTimeD() + 1e-9 < options_.screenshotAfter) return std::nullopt;
    if (Status s = WriteBackBuffer(*options_.screenshot); !s) {
        std::cerr << "jetwash: screenshot " << s.error() << "\n";
        return 1;
    }
    Log::Info(fmt::format("screenshot written to {}", options_.screenshot->string()));
    return 0;
}

}  // namespace jw
