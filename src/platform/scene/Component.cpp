/*
 * Moves a component through its lifecycle and hands its routines and delayed calls to the engine's
 * schedulers. Each Deliver function sets its state flag before calling the hook, so the hook
 * already sees the new state. Destroy() only marks and queues the component; DeliverDestroy() does
 * the actual ending.
 */
#include "platform/scene/Component.hpp"

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

Component::~Component() {
    // Delayed calls are matched by raw address, so an entry left behind could pass for one of a
    // later component at the same address.
    Engine::Main().ForgetComponent(this);
}

const std::string& Component::TypeName() const {
    static const std::string unknown = "?";
    return type_ ? type_->name : unknown;
}

void Component::Enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    TreeChanges::Note();
    // Until the scene is awake only the flag changes, and no hook runs.
    if (object_ == nullptr || object_->GetScene() == nullptr || !object_->GetScene()->IsAwake()) return;
    if (enabled && created_ && !live_ && object_->ActiveInHierarchy() && !destroyPending_)
        DeliverEnable();
    else if (!enabled && live_)
        DeliverDisable();
}

void Component::DeliverCreate() {
    created_ = true;
    OnCreate();
}

void Component::DeliverEnable() {
    live_ = true;
    if (Scene* scene = object_->GetScene()) scene->running_.Started(this);
    OnEnable();
}

void Component::DeliverDisable() {
    // Delayed calls are not cancelled here: one due at 2 s still runs if the component is disabled
    // at 1 s and enabled again at 1.5 s.
    Engine::Main().Routines().StopAll(this);
    live_ = false;
    if (Scene* scene = object_->GetScene()) scene->running_.Stopped(this);
    OnDisable();
}

void Component::DeliverDestroy() {
    if (live_) DeliverDisable();
    if (created_ && !destroyed_) {
        destroyed_ = true;
        OnDestroy();
    }
    // Also set for a component that never got OnCreate, which gets no OnDestroy.
    destroyed_ = true;
    // Drops whatever OnDisable or OnDestroy may have scheduled.
    Engine::Main().ForgetComponent(this);
}

void Component::StartRoutine(Routine routine) {
    Engine::Main().Routines().Start(this, std::move(routine));
}

void Component::StopAllRoutines() {
    Engine::Main().Routines().StopAll(this);
}

void Component::CallLater(std::string_view operation, float seconds) {
    const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
    if (op == nullptr || op->arity != 0) {
        Log::Error(fmt::format("delayed call of '{}': {} has no such operation without arguments", operation,
                               TypeName()),
                   this);
        return;
    }
    Engine::Main().Calls().Add(this, std::string(operation), seconds);
}

void Component::CancelCallLater(std::string_view operation) {
    Engine::Main().Calls().Cancel(this, operation);
}

bool Component::IsCallPending(std::string_view operation) const {
    return Engine::Main().Calls().IsPending(this, operation);
}

void Component::Destroy() {
    if (destroyPending_) return;
    // IsRunning() is false from here on, although live_ stays set until DeliverDisable().
    destroyPending_ = true;
    TreeChanges::Note();
    if (object_ != nullptr && object_->GetScene() != nullptr) object_->GetScene()->QueueDestroy(this);
}

}  // namespace jw
