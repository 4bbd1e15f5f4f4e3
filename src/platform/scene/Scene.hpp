// A loaded scene: its root objects in file order, the cached scene order of its components, the queue
// of objects destroyed this frame, and per-scene services such as the physics world.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/RunningLists.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/TreeChanges.hpp"

namespace jw {

class Component;
class PrefabCache;
class Scene;

// Something that lives beside a scene and dies with it (the collision world, for one).
class SceneService {
  public:
    virtual ~SceneService() = default;
    // After each fixed physics step, once the components' OnPhysicsStep hooks have run.
    virtual void AfterPhysicsStep() {}
};

class Scene {
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    // Names a scene the builder made before it knew where it would be loaded.
    void Identify(std::string name, int buildIndex) {
        name_ = std::move(name);
        buildIndex_ = buildIndex;
    }
    // The prefab files read while loading, kept for Instantiate.
    void KeepPrefabs(std::shared_ptr<PrefabCache> prefabs) { prefabs_ = std::move(prefabs); }
    const std::shared_ptr<PrefabCache>& Prefabs() const { return prefabs_; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    // "Root/Child/Grandchild"; null when nothing has that path (destroyed objects excluded).
    SceneObject* Find(std::string_view path) const;

    // Every component in scene order: depth-first, file order. Rebuilt only after the tree changed.
    const std::vector<Component*>& OrderedComponents();
    // The same order, held: a later rebuild makes a new list and leaves this one as it was, so a walk
    // that must see the order of its start keeps it without copying every entry.
    std::shared_ptr<const std::vector<Component*>> OrderSnapshot() {
        OrderedComponents();
        return order_;
    }
    std::vector<SceneObject*> OrderedObjects() const;
    void InvalidateOrder() {
        orderValid_ = false;
        TreeChanges::Note();
    }
    // Moves on each time the order is rebuilt; OrderIs(epoch) while the order built then still holds.
    uint64_t OrderEpoch() const { return orderEpoch_; }
    bool OrderIs(uint64_t epoch) const { return orderValid_ && orderEpoch_ == epoch; }
    // Counts components starting to run in this scene (for walks that must notice one starting).
    uint64_t RunningStarts() const { return running_.Starts(); }
    uint64_t RunningChanges() const { return running_.Changes(); }

    // The running components that are (or derive from) T, in scene order: what a pass that visits
    // every renderer, widget or camera each frame reads instead of testing every component. A
    // component destroyed this frame stays listed until the sweep. See RunningLists.hpp.
    template <typename T>
    const std::vector<T*>& Running() {
        const std::vector<Component*>& order = OrderedComponents();
        if (!running_.Has<T>()) return running_.Make<T>(LiveComponents(order), orderEpoch_);
        return running_.Get<T>(orderEpoch_);
    }
    template <typename T>
    T* FirstRunning() {
        for (T* t : Running<T>())
            if (t->IsRunning()) return t;
        return nullptr;
    }

    // Components whose registered type is (or derives from) `typeName`, in scene order.
    std::vector<Component*> FindAll(std::string_view typeName, bool includeInactive);
    Component* FindFirst(std::string_view typeName, bool includeInactive);
    template <typename T>
    T* FindFirst(bool includeInactive = false) {
        for (Component* c : OrderedComponents())
            if (auto* t = dynamic_cast<T*>(c))
                if (includeInactive || c->Object()->ActiveInHierarchy()) return t;
        return nullptr;
    }

    // Lifecycle, driven by the engine.
    bool IsAwake() const { return awake_; }
    // Delivers OnCreate/OnEnable to every active object, depth-first in file order.
    void Awaken();
    // Ends every object but the survivors: OnDisable, then OnDestroy, in scene order.
    void Teardown();
    std::vector<std::unique_ptr<SceneObject>> TakeSurvivors();
    void AdoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> Detach(SceneObject* object);

    void QueueDestroy(SceneObject* object);
    void QueueDestroy(Component* component);
    // Runs the hooks of this frame's destroyed objects and frees them.
    void SweepDestroyed();

    // Every ray, sweep and move asks for its scene's physics world: the services are kept by a small
    // number per kind too, so that asking costs an index instead of hashing the kind.
    template <typename S>
    S& Service() {
        const size_t kind = ServiceKind<S>();
        if (kind < serviceByKind_.size() && serviceByKind_[kind] != nullptr)
            return static_cast<S&>(*serviceByKind_[kind]);
        auto& slot = services_[typeid(S)];
        if (!slot) slot = std::make_unique<S>(*this);
        if (kind >= serviceByKind_.size()) serviceByKind_.resize(kind + 1, nullptr);
        serviceByKind_[kind] = slot.get();
        return static_cast<S&>(*slot);
    }
    template <typename S>
    S* FindService() const {
        const size_t kind = ServiceKind<S>();
        if (kind < serviceByKind_.size() && serviceByKind_[kind] != nullptr)
            return static_cast<S*>(serviceByKind_[kind]);
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    void ForEachService(void (*fn)(SceneService&));
    void AfterPhysicsStep();

  private:
    // A small number per service kind, the same in every scene, handed out on first use.
    static size_t NextServiceKind();
    template <typename S>
    static size_t ServiceKind() {
        static const size_t kind = NextServiceKind();
        return kind;
    }

    friend class Component;    // tells the running lists when it starts and stops
    friend class SceneObject;  // moves its running components between scenes

    void Collect(SceneObject* object, std::vector<Component*>& out) const;
    static std::vector<Component*> LiveComponents(const std::vector<Component*>& order);
    void EndObject(SceneObject* object);

    std::string name_;
    int buildIndex_;
    bool awake_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::shared_ptr<std::vector<Component*>> order_ = std::make_shared<std::vector<Component*>>();
    bool orderValid_ = false;
    uint64_t orderEpoch_ = 0;
    RunningLists running_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceByKind_;  // the same services, by ServiceKind; null: none yet
    std::shared_ptr<PrefabCache> prefabs_;
};

}  // namespace jw
