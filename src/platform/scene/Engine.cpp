#include "platform/scene/Engine.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

#include "platform/base/AssetPaths.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/MainThreadQueue.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

Engine& Engine::Main() {
    // Statics end in the reverse order of their making, and a scene still loaded at exit is torn down
    // by the engine's destructor, which releases handles, logs and reads the clock: make those first
    // so they are still there then. Once is enough: this is asked many times a frame, and the log's
    // look takes a lock.
    static const bool madeFirst = [] {
        (void)HandleTable::LiveCount();
        (void)Log::Next();
        (void)Clock::Main();
        return true;
    }();
    (void)madeFirst;
    static Engine engine;
    return engine;
}

Engine::~Engine() {
    // End the scene while the schedulers still exist for the components' destructors.
    if (scene_) scene_->Teardown();
    scene_.reset();
}

void Engine::Reset() {
    if (scene_) {
        for (EngineSystem* s : systems_) s->OnSceneUnloading(*scene_);
        scene_->Teardown();
    }
    scene_.reset();
    ++sceneSerial_;
    routines_.Clear();
    calls_.Clear();
    MainThreadQueue::Main().Clear();
    Clock::Main().Reset();
    pendingIndex_ = -1;
    pendingName_.clear();
    paused_ = false;
    quitRequested_ = false;
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

Status Engine::LoadFile(const BuildList::Entry& entry) {
    // Hand-written scenes live in the asset folder, generated ones in the baked assets.
    auto found = AssetPaths::Resolve("scenes/" + entry.file);
    auto scene = SceneFile::Load(found ? found.value() : AssetPaths::ScenesDir() / entry.file, entry.name,
                                 entry.index);
    if (!scene) return Error{scene.error()};
    Install(std::move(scene.value()));
    return {};
}

Status Engine::LoadNow(int buildIndex) {
    auto entry = builds_.ByIndex(buildIndex);
    if (!entry) return Error{fmt::format("no scene has build index {}", buildIndex)};
    return LoadFile(*entry);
}

Status Engine::LoadNow(std::string_view name) {
    auto entry = builds_.ByName(name);
    if (!entry) return Error{fmt::format("no scene is named '{}'", name)};
    return LoadFile(*entry);
}

void Engine::Install(std::unique_ptr<Scene> scene) {
    std::vector<std::unique_ptr<SceneObject>> survivors;
    if (scene_) {
        for (EngineSystem* s : systems_) s->OnSceneUnloading(*scene_);
        scene_->Teardown();
        survivors = scene_->TakeSurvivors();
    }
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(scene);
    ++sceneSerial_;
    for (auto& root : survivors) scene_->AdoptRoot(std::move(root));
    old.reset();
    for (EngineSystem* s : systems_) s->OnSceneLoaded(*scene_);
    scene_->Awaken();
    Log::Info(fmt::format("scene '{}' loaded", scene_->Name()));
}

void Engine::RequestLoad(int buildIndex) {
    pendingIndex_ = buildIndex;
    pendingName_.clear();
}

void Engine::RequestLoad(std::string name) {
    pendingName_ = std::move(name);
    pendingIndex_ = -1;
}

void Engine::RunPendingLoad() {
    if (!LoadPending()) return;
    const int index = pendingIndex_;
    const std::string name = std::move(pendingName_);
    pendingIndex_ = -1;
    pendingName_.clear();
    Status s = index >= 0 ? LoadNow(index) : LoadNow(name);
    if (!s) Log::Error("scene load failed: " + s.error());
}

const std::vector<Component*>& Engine::Hooked(HookedList& list, uint64_t epoch) {
    Scene& scene = *scene_;
    if (list.valid && list.scene == sceneSerial_ && list.epoch == epoch && list.changes == scene.RunningChanges())
        return list.members;
    list.members.clear();
    for (Component* c : scene.Running<Component>())
        if (!(c->*list.skip)) list.members.push_back(c);
    list.scene = sceneSerial_;
    list.epoch = epoch;
    list.changes = scene.RunningChanges();
    list.valid = true;
    return list.members;
}

// Runs `hook` on each component of `order` (the scene order at epoch `epoch`) that is running when
// its turn comes (and, with a hooked list, has a hook of its own). Most of a scene is hidden, so while
// the order holds and nothing starts, only the running components are visited; once a hook starts
// one, which may lie anywhere after it, the walk goes on over the whole order, testing each, as it
// would have from the start.
template <typename Hook>
void Engine::VisitRunning(const std::vector<Component*>& order, uint64_t epoch, HookedList* hooked, Hook hook) {
    Scene& scene = *scene_;
    auto visit = [&](Component* c) {
        if (!c->IsRunning() || (hooked != nullptr && c->*hooked->skip)) return;
        hook(c);
        // Found to keep the default hook: left out of the list from the next pass on.
        if (hooked != nullptr && c->*hooked->skip) hooked->valid = false;
    };
    size_t at = 0;
    if (scene.OrderIs(epoch)) {
        // Walked as it is, not copied: the list is replaced only when read again after a change, and
        // only these passes read the list of every running component, never inside one another.
        const std::vector<Component*>& running = hooked ? Hooked(*hooked, epoch) : scene.Running<Component>();
        const uint64_t starts = scene.RunningStarts();
        size_t i = 0;
        for (; i < running.size(); ++i) {
            visit(running[i]);
            if (scene.RunningStarts() != starts) break;
        }
        if (i == running.size()) return;
        while (at < order.size() && order[at] != running[i]) ++at;
        assert(at < order.size() && "the running list holds only components of the scene's order");
        ++at;
    }
    for (; at < order.size(); ++at) visit(order[at]);
}

void Engine::RunPhysicsSteps() {
    Clock& clock = Clock::Main();
    const int steps = clock.TakePhysicsSteps();
    for (int i = 0; i < steps && scene_; ++i) {
        clock.InPhysicsStep(true);
        const auto order = scene_->OrderSnapshot();
        VisitRunning(*order, scene_->OrderEpoch(), &stepped_, [](Component* c) { c->OnPhysicsStep(); });
        clock.InPhysicsStep(false);
        scene_->AfterPhysicsStep();
    }
}

void Engine::RunFirstRuns(const std::vector<Component*>& order, uint64_t epoch) {
    // A component can only need its first run after it started running, and each start is counted.
    const uint64_t serial = sceneSerial_, starts = scene_->RunningStarts();
    const FirstRunsDone& done = firstRunsDone_;
    if (done.valid && done.scene == serial && done.epoch == epoch && done.starts == starts &&
        scene_->OrderIs(epoch))
        return;
    VisitRunning(order, epoch, nullptr, [](Component* c) {
        if (c->firstRunDone_) return;
        c->firstRunDone_ = true;
        c->OnFirstRun();
    });
    // A first run may start other components, replace the scene or change the order: then the next
    // pass looks again.
    const bool whole =
        sceneSerial_ == serial && scene_ && scene_->RunningStarts() == starts && scene_->OrderIs(epoch);
    firstRunsDone_ = {serial, epoch, starts, whole};
}

void Engine::RunFrames(const std::vector<Component*>& order, uint64_t epoch) {
    // A component that first ran during this frame's OnFrame pass waits for the next frame's
    // OnFirstRun before it gets OnFrame.
    VisitRunning(order, epoch, &framed_, [](Component* c) {
        if (c->firstRunDone_) c->OnFrame();
    });
}

void Engine::Frame(double rawSeconds) {
    Clock::Main().BeginFrame(rawSeconds);
    // 1. Platform events and input.
    for (EngineSystem* s : systems_) s->OnFrameStart();
    if (!scene_) {
        MainThreadQueue::Main().RunPending();
        RunPendingLoad();
        return;
    }
    // 2. UI pointer events, which may call operations.
    for (EngineSystem* s : systems_) s->OnPointerEvents();
    // 3. Physics steps, colliders synced after each.
    RunPhysicsSteps();
    // 4-5. First runs, then the frame hooks. The order is held as it was at the start: hooks may add
    // objects, which join next frame; destroyed ones stay valid until the sweep.
    const auto order = scene_->OrderSnapshot();
    const uint64_t epoch = scene_->OrderEpoch();
    RunFirstRuns(*order, epoch);
    RunFrames(*order, epoch);
    // 6. Timed routines and delayed calls whose waits have ended.
    routines_.ResumeReady();
    calls_.RunDue();
    // 7. Calls handed over from other threads.
    MainThreadQueue::Main().RunPending();
    // 8. Destroyed objects, then a pending scene load.
    scene_->SweepDestroyed();
    RunPendingLoad();
    // 9. Drawing.
    if (scene_)
        for (EngineSystem* s : systems_) s->OnDraw(*scene_);
}

void Engine::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!scene_) return;
    const std::vector<Component*> order = scene_->OrderedComponents();
    for (Component* c : order)
        if (c->IsRunning()) c->OnPauseChanged(paused);
}

void Engine::ForgetComponent(Component* component) {
    routines_.StopAll(component);
    calls_.CancelAll(component);
}

}  // namespace jw
