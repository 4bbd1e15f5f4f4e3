/*
 * Keeps the object tree: a parent owns its children and components, and paths are resolved by
 * walking it. activeSelf_ is what was asked of an object, activeInHierarchy_ is that combined with
 * its parents. SetActive and SetParent both go through RefreshActivation, which runs component
 * hooks through DeliverActivation while the scene is awake. Hooks may call back into the same
 * object, so state is tested again after them. Destroy only marks and queues, and lookups skip
 * what is marked.
 */
#include "platform/scene/SceneObject.hpp"

#include <algorithm>
#include <cassert>

#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), scene_(scene), transform_(this) {}

SceneObject::~SceneObject() {
    // Children and components go first, while this object still exists for their destructors.
    components_.clear();
    children_.clear();
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

// Goes down one name at a time. An empty path gives this object, and among siblings with the same
// name the first one not being destroyed wins.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name_ == part && !child->destroyPending_) {
                next = child.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

// Unlike FindChild, an empty path finds nothing. `leaves` is only ever set to true, so the caller
// has to start it at false.
SceneObject* SceneObject::FindRelative(std::string_view path, const SceneObject* boundary,
                                       bool* leaves) const {
    if (path.empty()) return nullptr;
    const SceneObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part == "..") {
            // Tested before the climb and before the root case below, so a path cannot get past
            // the boundary even when that object is a root.
            if (at == boundary) {
                if (leaves != nullptr) *leaves = true;
                return nullptr;
            }
            // Above a root lie the scene's roots: from the root Player, "../Props/Barrel" looks up
            // "Props/Barrel" in the scene. A lone ".." there names no object.
            if (at->parent_ == nullptr)
                return rest.empty() || scene_ == nullptr ? nullptr : scene_->Find(rest);
            at = at->parent_;
        } else if (part != ".") {
            at = at->FindChild(part);
            if (at == nullptr) return nullptr;
        }
        path = rest;
    }
    return const_cast<SceneObject*>(at);
}

// The inverse of FindRelative. From Canvas/Menu to Canvas/Title, `up` is Menu, Canvas and `down`
// is Title; the shared Canvas is at index 1, so one climb gives "../Title".
std::string SceneObject::RelativePath(const SceneObject* target) const {
    std::vector<const SceneObject*> up;  // this object and its parents, nearest first
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) up.push_back(o);
    std::vector<const SceneObject*> down;  // from the target up to the shared ancestor (or a root)
    const SceneObject* shared = nullptr;
    for (const SceneObject* o = target; o != nullptr && shared == nullptr; o = o->parent_) {
        if (std::find(up.begin(), up.end(), o) != up.end())
            shared = o;
        else
            down.push_back(o);
    }
    std::string path;
    // With no shared ancestor it climbs once more than there are parents, to the level of the
    // scene's roots, where FindRelative continues by name.
    const size_t climbs =
        shared ? static_cast<size_t>(std::find(up.begin(), up.end(), shared) - up.begin()) : up.size();
    for (size_t i = 0; i < climbs; ++i) path += i == 0 ? ".." : "/..";
    for (auto it = down.rbegin(); it != down.rend(); ++it) path += (path.empty() ? "" : "/") + (*it)->name_;
    return path.empty() ? "." : path;
}

SceneObject* SceneObject::CreateChild(std::string name) {
    return scene_->CreateObject(std::move(name), this);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    TreeChanges::Note();
    // A root counts as having an active parent. Under an inactive parent only activeSelf_ changes,
    // and no hook runs.
    RefreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActivation(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend on this object's result alone, so if it did not change the whole subtree can
    // be skipped.
    if (now == activeInHierarchy_) return;
    // Set before the hooks run, so they see the new state and a nested call compares against it.
    activeInHierarchy_ = now;
    if (scene_ != nullptr && scene_->IsAwake()) DeliverActivation(now);
    // Index loops: hooks may add children while we walk.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActivation(activeInHierarchy_);
}

void SceneObject::DeliverActivation(bool nowActive) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive != activeInHierarchy_) return;  // a hook flipped us back; the newer call handles it
        if (nowActive) {
            // Create comes once, and even for a disabled component; enable needs enabled_ too. The
            // create hook may deactivate the object or already have led to an enable, hence the
            // tests of live_ and activeInHierarchy_ on the next line.
            if (!c->created_) c->DeliverCreate();
            if (c->enabled_ && !c->live_ && activeInHierarchy_) c->DeliverEnable();
        } else if (c->live_) {
            c->DeliverDisable();
        }
    }
}

void SceneObject::SetParent(SceneObject* parent, KeepWorld keep) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so making an object its own parent is refused too.
    for (SceneObject* p = parent; p != nullptr; p = p->parent_)
        if (p == this) {
            Log::Error("an object cannot become a child of its own descendant", this);
            return;
        }
    // Read before the move, while the old parents still count. Only position and rotation are
    // kept, not world scale.
    const Vec3 pos = transform_.Position();
    const Quat rot = transform_.Rotation();
    // From here `self` is the sole owner. It must end up in a child list or the scene's roots, or
    // the object dies on return.
    std::unique_ptr<SceneObject> self = scene_->Detach(this);
    parent_ = parent;
    transform_.ParentChanged();
    if (parent != nullptr) {
        if (parent->scene_ != scene_) SetSceneRecursive(parent->scene_);
        parent->children_.push_back(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    if (keep == KeepWorld::Yes) {
        transform_.Position(pos);
        transform_.Rotation(rot);
    }
    scene_->InvalidateOrder();
    // Last, because it may run hooks, which should find parent, scene and transform already in
    // place.
    RefreshActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::SetSceneRecursive(Scene* scene) {
    // Running components change lists with their scene.
    for (const auto& c : components_)
        if (c->live_ && scene_ != nullptr) scene_->running_.Stopped(c.get());
    // The switch sits between the two loops so that each running component leaves the old scene's
    // list and joins the new one's.
    scene_ = scene;
    for (const auto& c : components_)
        if (c->live_ && scene_ != nullptr) scene_->running_.Started(c.get());
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    assert(component && component->object_ == nullptr);
    Component* c = component.get();
    c->object_ = this;
    if (c->type_ == nullptr) c->type_ = Registry::Main().Find(std::type_index(typeid(*c)));
    components_.push_back(std::move(component));
    if (scene_ != nullptr) {
        scene_->InvalidateOrder();
        // In a sleeping scene or an inactive object no hook runs now; a later activation delivers
        // create and enable.
        if (scene_->IsAwake() && activeInHierarchy_) {
            c->DeliverCreate();
            if (c->enabled_ && activeInHierarchy_ && !c->live_) c->DeliverEnable();
        }
    }
    return c;
}

Component* SceneObject::GetByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->Type() != nullptr && c->Type()->IsA(typeName) && !c->destroyPending_) return c.get();
    return nullptr;
}

void SceneObject::Destroy() {
    // A second call does nothing, so an object is queued only once.
    if (destroyPending_) return;
    destroyPending_ = true;
    TreeChanges::Note();
    if (scene_ != nullptr) scene_->QueueDestroy(this);
}

void SceneObject::SurviveLoads() {
    // Checked only at the time of this call.
    if (parent_ != nullptr) {
        Log::Warning("only root objects can survive scene loads; this one stays with its scene", this);
        return;
    }
    survivesLoads_ = true;
}

}  // namespace jw
