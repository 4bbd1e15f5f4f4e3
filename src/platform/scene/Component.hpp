// Component: a piece of behaviour attached to a scene object, which owns it.
//
// The lifecycle contract (pinned by the table test in tests/platform/LifecycleTest.cpp):
//
//   OnCreate()      "when it is created": once, the first time its object is active in the hierarchy,
//                   whether or not the component is enabled. For objects active when a scene loads this
//                   happens during the load, object by object in scene order (depth-first, file order);
//                   otherwise at once inside SetActive(true) or AddComponent.
//   OnEnable()      each time it becomes enabled and active in the hierarchy; follows OnCreate directly.
//   OnDisable()     each time it stops being so (hidden, disabled, destroyed, scene replaced). Its timed
//                   routines have already ended when OnDisable runs.
//   OnFirstRun()    "when it first runs": once, at the start of the first frame in which it runs,
//                   before any OnFrame of that frame, in scene order.
//   OnFrame()       once per frame while it runs, in scene order.
//   OnPhysicsStep() once per fixed physics step while it runs (0.02 s of scaled time each).
//   OnPauseChanged(paused)  when the app is paused or resumed.
//   OnDestroy()     once, when it or its object is destroyed (end of frame) or its scene is replaced;
//                   only for components that got OnCreate.
//
// A frame runs: platform events and input; UI pointer events; physics steps (colliders synced after);
// OnFirstRun for components new to this frame; OnFrame; timed routines and delayed calls whose waits
// have ended; calls handed over from other threads; destroyed objects swept; a pending scene load;
// then drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Handle.hpp"
#include "platform/scene/Routine.hpp"
#include "platform/scene/SceneObject.hpp"

namespace jw {

struct TypeInfo;

class Component : public Handled {
  public:
    Component() = default;
    ~Component() override;

    SceneObject* Object() const { return object_; }
    Transform& GetTransform() const { return object_->GetTransform(); }
    // The registered type name ("WasherGun"); "?" for a type that was never registered.
    const std::string& TypeName() const;
    const TypeInfo* Type() const { return type_; }

    bool Enabled() const { return enabled_; }
    void Enabled(bool enabled);
    // Enabled, created and its object active in the hierarchy: its hooks are being called.
    bool IsRunning() const { return live_ && !destroyPending_; }
    bool IsCreated() const { return created_; }
    // Its place in the scene order, as of the last time the scene put its components in order.
    uint32_t SceneIndex() const { return sceneIndex_; }

    template <typename T>
    T* Get() const {
        return object_->Get<T>();
    }

    // Timed routines (see Routine.hpp).
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    // Calls a registered operation with no argument after `seconds` of scaled time. Dropped if the
    // component is not running by then; cancelled when it is destroyed.
    void CallLater(std::string_view operation, float seconds);
    void CancelCallLater(std::string_view operation);
    bool IsCallPending(std::string_view operation) const;

    // Removes just this component at the end of the frame.
    void Destroy();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstRun() {}
    // The default frame and physics-step hooks do nothing and note that the component has no hook of
    // its own, so the engine's passes leave it out from then on. An override must not call them.
    virtual void OnFrame() { noFrameHook_ = true; }
    virtual void OnPhysicsStep() { noPhysicsStepHook_ = true; }
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnDestroy() {}

  private:
    friend class SceneObject;
    friend class Scene;
    friend class Registry;
    friend class Engine;

    // Lifecycle transitions; the scene and the object drive them.
    void DeliverCreate();
    void DeliverEnable();
    void DeliverDisable();
    void DeliverDestroy();

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // OnEnable delivered and not yet OnDisable
    bool firstRunDone_ = false;
    bool noFrameHook_ = false;
    bool noPhysicsStepHook_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    uint32_t sceneIndex_ = 0;
};

}  // namespace jw
