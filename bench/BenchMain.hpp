// The start and end the benchmark programs share: the game's types registered, a memory store for
// saved values and, for those that draw, a hidden 1280 x 720 window with an offscreen frame and a
// renderer (under Xvfb when there is no display).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <iostream>
#include <memory>

#include "app/GameTypes.hpp"
#include "platform/desktop/RenderTarget.hpp"
#include "platform/desktop/Renderer.hpp"
#include "platform/desktop/Window.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::bench {

// The GL context and the frame everything is drawn into, for the whole run.
struct Gpu {
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderTarget> target;
    std::unique_ptr<Renderer> renderer;
};

// Opens the window, frame and renderer; null (with the reason on standard error) when it cannot.
inline Gpu* OpenGpu(Gpu& gpu, const char* program, int width, int height) {
    Screen::Set(width, height);
    Window::Options options;
    options.title = program;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    auto window = Window::Open(options);
    if (!window) {
        std::cerr << program << ": " << window.error() << "\n";
        return nullptr;
    }
    gpu.window = std::move(window.value());
    auto target = RenderTarget::Make(width, height);
    if (!target) {
        std::cerr << program << ": " << target.error() << "\n";
        return nullptr;
    }
    gpu.target = std::move(target.value());
    gpu.renderer = std::make_unique<Renderer>();
    return &gpu;
}

// Runs the benchmarks; `withGpu` (if given) is set to the drawing set-up, or null without a display;
// `ready` runs once that is done, before the first benchmark.
inline int Main(int argc, char** argv, const char* program, Gpu** withGpu = nullptr,
                const std::function<void()>& ready = {}, int width = 1280, int height = 720) {
    benchmark::Initialize(&argc, argv);
    RegisterAllTypes();
    static MemoryPreferencesStore store;
    PreferencesStore::SetCurrent(&store);
    Gpu gpu;
    if (withGpu != nullptr) *withGpu = OpenGpu(gpu, program, width, height);
    if (ready) ready();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::Main().Reset();
    if (withGpu != nullptr) *withGpu = nullptr;
    PreferencesStore::SetCurrent(nullptr);
    return 0;
}

}  // namespace jw::bench
