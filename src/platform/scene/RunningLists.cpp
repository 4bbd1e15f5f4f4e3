/*
 * Passes each component start and stop on to the lists matching its concrete type, and counts
 * both.
 */
#include "platform/scene/RunningLists.hpp"

#include "platform/scene/TreeChanges.hpp"

namespace jw {

const std::vector<RunningLists::ListBase*>& RunningLists::ListsFor(Component* c) {
    auto [it, added] = byConcreteType_.try_emplace(std::type_index(typeid(*c)));
    // A type that no list accepts keeps its empty entry, so it is not tested again.
    if (added)
        for (auto& [type, list] : lists_)
            if (list->Accepts(c)) it->second.push_back(list.get());
    return it->second;
}

void RunningLists::Started(Component* c) {
    ++starts_;
    ++changes_;
    TreeChanges::Note();
    if (lists_.empty()) return;
    for (ListBase* list : ListsFor(c)) list->Add(c);
}

void RunningLists::Stopped(Component* c) {
    ++changes_;
    TreeChanges::Note();
    if (lists_.empty()) return;
    for (ListBase* list : ListsFor(c)) list->Remove(c);
}

void RunningLists::Clear() {
    // This map holds raw pointers to lists owned by lists_, so both must be emptied together.
    byConcreteType_.clear();
    lists_.clear();
}

}  // namespace jw
