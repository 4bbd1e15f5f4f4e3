// A count of the changes to the shape of every scene: objects made, re-parented, shown, hidden, freed
// or marked for destruction; components added, enabled, disabled, started, stopped, marked for
// destruction or removed; scenes freed. It only ever goes up, across scenes, so a system that keeps
// something worked out from the tree (which objects are whose parents, which components they hold,
// which of them run) and the count it was worked out at knows that it still holds while the count
// stands still, and that every object and component it points at still exists.
//
// NOTE: fields of components are not part of the shape: whoever keeps something computed from them
// reads them again or compares them itself.
#pragma once

#include <cstdint>

namespace jw {

class TreeChanges {
  public:
    static uint64_t Count() { return count_; }
    static void Note() { ++count_; }

  private:
    static inline uint64_t count_ = 1;
};

}  // namespace jw
