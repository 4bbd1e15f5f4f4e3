// A scene object: a name, its own active flag, a parent and children, a Transform and components.
// It owns its children and components. Active in the hierarchy means its own flag and all its parents'
// flags are on; components of objects that are not active in the hierarchy do not run.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/Handle.hpp"
#include "platform/scene/Transform.hpp"

namespace jw {

class Component;
class Scene;

namespace scene_detail {
// A component as a T, or null. Whether a concrete component type is a T is worked out by dynamic_cast
// once and then recognised by the address of its type_info: a dynamic_cast that fails walks the class
// tree comparing type names, which every look-up of a component by kind paid for each component it
// passed (the UI's hit test, walking up widget parents, most of all).
template <typename T, typename C>
T* As(C* c) {
    if constexpr (requires(C * p) { static_cast<T*>(p); }) {
        struct Seen {
            const std::type_info* type;
            bool is;
        };
        constexpr unsigned kKinds = 8;
        static thread_local Seen seen[kKinds] = {};
        static thread_local unsigned next = 0;
        const std::type_info* type = &typeid(*c);
        for (const Seen& s : seen)
            if (s.type == type) return s.is ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        seen[next++ % kKinds] = {type, t != nullptr};
        return t;
    } else {
        return dynamic_cast<T*>(c);  // a cross cast (an interface beside Component), or a virtual base
    }
}
}  // namespace scene_detail

class SceneObject final : public Handled {
  public:
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void Name(std::string name) { name_ = std::move(name); }
    // Slash-separated names from the scene root, as scene files and the driver write references.
    std::string Path() const;

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object. Components that start or stop running get their hooks at once.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    enum class KeepWorld { Yes, No };
    // Moves this object under `parent` (null: a root of its scene).
    void SetParent(SceneObject* parent, KeepWorld keep = KeepWorld::Yes);
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    SceneObject* Child(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    // A descendant by a relative slash path ("Arm/Hand"); null when there is none.
    SceneObject* FindChild(std::string_view path) const;
    // An object by a path relative to this one, as scene files write references: "." is this object,
    // ".." its parent (above a root, the scene's roots), other parts are child names ("../Hud/Bar").
    // Null when nothing is there, or when the path climbs above `boundary` (then `leaves` is set).
    SceneObject* FindRelative(std::string_view path, const SceneObject* boundary = nullptr,
                              bool* leaves = nullptr) const;
    // The path FindRelative takes from this object to `target` (same scene).
    std::string RelativePath(const SceneObject* target) const;
    SceneObject* CreateChild(std::string name);

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* Attach(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <typename T>
    T* Get() const {
        for (const auto& c : components_)
            if (auto* t = scene_detail::As<T>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetInChildren(bool includeInactive = false) const;
    // By registered type name (or a base type's name).
    Component* GetByTypeName(std::string_view typeName) const;

    // Destroyed at the end of the frame: hooks run then and handles to it go null.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }
    // Kept when the next scene replaces this one. Only for root objects.
    void SurviveLoads();
    bool SurvivesLoads() const { return survivesLoads_; }

    Scene* GetScene() const { return scene_; }

  private:
    friend class Scene;
    friend class Component;
    void RefreshActivation(bool parentActive);
    void DeliverActivation(bool nowActive);
    void SetSceneRecursive(Scene* scene);

    std::string name_;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool survivesLoads_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* SceneObject::GetInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = Get<T>()) return own;
    for (const auto& child : children_)
        if (T* t = child->GetInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace jw
