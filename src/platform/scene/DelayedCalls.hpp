// Delayed calls of a component's registered operation by name, counted in scaled time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Handle.hpp"

namespace jw {

class Component;

class DelayedCalls {
  public:
    void Add(Component* owner, std::string operation, float seconds);
    void Cancel(const Component* owner, std::string_view operation);
    void CancelAll(const Component* owner);
    bool IsPending(const Component* owner, std::string_view operation) const;
    // Calls everything that has come due, in the order it was scheduled.
    void RunDue();
    void Clear() { calls_.clear(); }
    size_t Count() const { return calls_.size(); }

  private:
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string operation;
        double due;
        uint64_t sinceFrame;
    };
    std::vector<Call> calls_;
};

}  // namespace jw
