/*
 * Hands out numbered slots to handled objects and takes them back, reusing freed slots under a new
 * generation.
 */
#include "platform/base/Handle.hpp"

#include <cassert>
#include <vector>

namespace jw {

namespace {

using Slot = HandleTable::Slot;

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 reserved for null
    std::vector<uint32_t> free;
    uint32_t live = 0;
};

// Made on first use, so objects built during start-up can already allocate.
Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

HandleId HandleTable::Allocate(Handled* target) {
    Table& t = TheTable();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].target = target;
    // Growing the vector may move its storage, so the copies Resolve reads are refreshed here.
    // Release edits slots in place and needs no refresh.
    slots_ = t.slots.data();
    count_ = static_cast<uint32_t>(t.slots.size());
    ++t.live;
    return {slot, t.slots[slot].generation};
}

void HandleTable::Release(HandleId id) {
    Table& t = TheTable();
    if (id.slot == 0 || id.slot >= t.slots.size()) return;
    Slot& s = t.slots[id.slot];
    assert(s.generation == id.generation);
    s.target = nullptr;
    // After slot 1 is released at generation 1, its next owner gets {1, 2}, and the old {1, 1}
    // resolves to null.
    ++s.generation;
    t.free.push_back(id.slot);
    --t.live;
}

uint32_t HandleTable::LiveCount() {
    return TheTable().live;
}

}  // namespace jw
