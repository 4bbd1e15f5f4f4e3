// The scene's lists of running components by type: what the renderer, the UI's hit test and the
// driver ask for every frame ("every running MeshRenderer", "the first running Camera"), kept up to
// date as components start and stop instead of found by testing every component of the scene.
//
// A list for a type T is made the first time someone asks for it, from the components running then;
// from there on each component that starts or stops is offered to the lists its concrete type belongs
// to (worked out once per concrete type, so a start costs a table look-up, not a cast per list). The
// members are put back in scene order lazily, when the list is read after a change of its members or
// of the scene's order.
//
// NOTE: a list read is a snapshot: a component that stops while the caller walks the list stays in
// it until the next read (test IsRunning() when the walk runs hooks), and reading the same list again
// inside the walk replaces the snapshot under the caller.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/Component.hpp"

namespace jw {

class RunningLists {
  public:
    template <typename T>
    bool Has() const {
        return lists_.find(std::type_index(typeid(T))) != lists_.end();
    }
    // Makes T's list from `live`, every running component; `orderEpoch` moves on each time the
    // scene's order is rebuilt.
    template <typename T>
    const std::vector<T*>& Make(const std::vector<Component*>& live, uint64_t orderEpoch);
    // T's list, which Has<T>().
    template <typename T>
    const std::vector<T*>& Get(uint64_t orderEpoch);

    void Started(Component* c);
    // How many components have started so far, whether or not any list wanted them.
    uint64_t Starts() const { return starts_; }
    // How many components have started or stopped so far.
    uint64_t Changes() const { return changes_; }
    void Stopped(Component* c);
    void Clear();

  private:
    struct ListBase {
        virtual ~ListBase() = default;
        virtual bool Accepts(Component* c) const = 0;
        virtual void Add(Component* c) = 0;
        virtual void Remove(Component* c) = 0;
        bool changed = true;
        uint64_t sortedEpoch = 0;
    };

    template <typename T>
    struct List final : ListBase {
        std::vector<std::pair<Component*, T*>> members;
        std::vector<T*> inOrder;

        bool Accepts(Component* c) const override { return dynamic_cast<T*>(c) != nullptr; }
        void Add(Component* c) override {
            members.emplace_back(c, dynamic_cast<T*>(c));
            changed = true;
        }
        void Remove(Component* c) override {
            std::erase_if(members, [c](const auto& m) { return m.first == c; });
            changed = true;
        }
        void Sort(uint64_t epoch);
    };

    // The lists a concrete component type belongs to.
    const std::vector<ListBase*>& ListsFor(Component* c);

    std::unordered_map<std::type_index, std::unique_ptr<ListBase>> lists_;
    std::unordered_map<std::type_index, std::vector<ListBase*>> byConcreteType_;
    uint64_t starts_ = 0;
    uint64_t changes_ = 0;
};

template <typename T>
void RunningLists::List<T>::Sort(uint64_t epoch) {
    std::sort(members.begin(), members.end(),
              [](const auto& a, const auto& b) { return a.first->SceneIndex() < b.first->SceneIndex(); });
    inOrder.clear();
    inOrder.reserve(members.size());
    for (const auto& m : members) inOrder.push_back(m.second);
    changed = false;
    sortedEpoch = epoch;
}

template <typename T>
const std::vector<T*>& RunningLists::Make(const std::vector<Component*>& live, uint64_t orderEpoch) {
    auto list = std::make_unique<List<T>>();
    for (Component* c : live)
        if (list->Accepts(c)) list->Add(c);
    lists_[std::type_index(typeid(T))] = std::move(list);
    byConcreteType_.clear();  // each concrete type is matched against the new list when next seen
    return Get<T>(orderEpoch);
}

template <typename T>
const std::vector<T*>& RunningLists::Get(uint64_t orderEpoch) {
    auto& list = static_cast<List<T>&>(*lists_.find(std::type_index(typeid(T)))->second);
    if (list.changed || list.sortedEpoch != orderEpoch) list.Sort(orderEpoch);
    return list.inOrder;
}

}  // namespace jw
