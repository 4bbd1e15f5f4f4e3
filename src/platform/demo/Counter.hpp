// Counter: an operation that a button can be wired to by name ("Counter.Increment"), with a count that
// the driver and tests can read. A demonstration piece.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

class Counter : public Component {
  public:
    static constexpr const char* kTypeName = "Counter";
    static void Describe(TypeBuilder<Counter>& t);

    void OnEnable() override { ShowCount(); }
    void Increment() { Add(1); }
    void Add(int amount);
    int Count() const { return count; }

    int count = 0;
    Ref<Text> label;  // shows "Presses: N" when set

  private:
    void ShowCount();
};

}  // namespace jw
