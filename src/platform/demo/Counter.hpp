// Counter: an operation that a button can be wired to by name ("Counter.Increment"), with a count that
// the driver and tests can read. A demonstration piece.
#pragma once

#include "platform/scene/Registry.hpp"

namespace jw {

class Counter : public Component {
public:
    static void Describe(TypeBuilder<Counter>& t);

    void Increment() { ++count; }
    void Add(int amount) { count += amount; }
    int Count() const { return count; }

    int count = 0;
};

}  // namespace jw
