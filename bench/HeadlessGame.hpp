// The game without a window for benchmarks: every component type registered, a memory preferences
// store, the input and UI systems, and a clean engine before and after. Load a scene, step frames.
#pragma once

#include "app/GameTypes.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/EventSystem.hpp"

namespace jw::bench {

struct HeadlessGame {
    MemoryPreferencesStore store;
    InputSystem input;
    EventSystem events;

    HeadlessGame() {
        static const bool registered = [] {
            RegisterAllTypes();
            return true;
        }();
        (void)registered;
        Engine::Main().Reset();
        Input::Main().Reset();
        PreferencesStore::SetCurrent(&store);
        Engine::Main().AddSystem(&input);
        Engine::Main().AddSystem(&events);
    }
    ~HeadlessGame() {
        Engine::Main().Reset();
        Engine::Main().RemoveSystem(&events);
        Engine::Main().RemoveSystem(&input);
        Input::Main().Reset();
        PreferencesStore::SetCurrent(nullptr);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
};

}  // namespace jw::bench
