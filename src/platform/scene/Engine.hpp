// The engine: runs frames in the documented order (see Component.hpp), owns the current scene, the
// build list, the timed routines and delayed calls, and the pause state. Backends (the window, the
// renderer, physics, the UI event system) plug in as EngineSystems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/scene/BuildList.hpp"
#include "platform/scene/DelayedCalls.hpp"
#include "platform/scene/Routine.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void OnFrameStart() {}     // platform events have been read; latch input
    virtual void OnPointerEvents() {}  // route pointer input to the UI
    virtual void OnSceneLoaded(Scene&) {}
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnDraw(Scene&) {}
};

class Engine {
  public:
    static Engine& Main();
    ~Engine();

    // Back to a fresh state: no scene, no routines, a reset clock. Tests start here.
    void Reset();

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    BuildList& Builds() { return builds_; }
    Scene* CurrentScene() const { return scene_.get(); }

    // Loads at once (between frames: start-up, the driver). The current scene stays on failure.
    Status LoadNow(int buildIndex);
    Status LoadNow(std::string_view name);
    // Installs an already built scene: the old one ends, survivors move over, the new one wakes.
    void Install(std::unique_ptr<Scene> scene);
    // Loads at the end of the current frame, replacing the current scene.
    void RequestLoad(int buildIndex);
    void RequestLoad(std::string name);
    bool LoadPending() const { return pendingIndex_ >= 0 || !pendingName_.empty(); }

    // One frame of `rawSeconds` real time.
    void Frame(double rawSeconds);

    bool Paused() const { return paused_; }
    // Tells every running component (OnPauseChanged) when the state changes.
    void SetPaused(bool paused);

    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }
    // Drops a component's routines and delayed calls; called as it ends.
    void ForgetComponent(Component* component);

  private:
    Engine() = default;
    void RunPhysicsSteps();
    void RunFirstRuns(const std::vector<Component*>& order, uint64_t epoch);
    void RunFrames(const std::vector<Component*>& order, uint64_t epoch);
    // The running components a pass's hook may do something for, in scene order: the scene's running
    // list less those seen to keep the default hook (`skip` set), kept while the scene, its order and
    // its running components stay the same.
    struct HookedList {
        bool Component::*skip = nullptr;
        uint64_t scene = 0;
        uint64_t epoch = 0;
        uint64_t changes = 0;
        bool valid = false;
        std::vector<Component*> members;
    };
    const std::vector<Component*>& Hooked(HookedList& list, uint64_t epoch);
    // Runs `hook` on each running component of the pass (all of them when `hooked` is null).
    template <typename Hook>
    void VisitRunning(const std::vector<Component*>& order, uint64_t epoch, HookedList* hooked, Hook hook);
    void RunPendingLoad();
    Status LoadFile(const BuildList::Entry& entry);

    BuildList builds_;
    std::unique_ptr<Scene> scene_;
    std::vector<EngineSystem*> systems_;
    RoutineScheduler routines_;
    DelayedCalls calls_;
    int pendingIndex_ = -1;
    std::string pendingName_;
    bool paused_ = false;
    bool quitRequested_ = false;
    // Counts the scenes installed (and resets), so that a pass can tell its scene was replaced.
    uint64_t sceneSerial_ = 0;
    // Where the last first-run pass walked every running component and no start came in meanwhile:
    // while the scene, its order and its count of starts stay so, every running component has had its
    // first run, and the pass has nothing to do.
    struct FirstRunsDone {
        uint64_t scene = 0;
        uint64_t epoch = 0;
        uint64_t starts = 0;
        bool valid = false;
    };
    FirstRunsDone firstRunsDone_;
    HookedList framed_{&Component::noFrameHook_};
    HookedList stepped_{&Component::noPhysicsStepHook_};
};

}  // namespace jw
