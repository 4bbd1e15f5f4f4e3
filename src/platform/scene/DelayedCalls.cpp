/*
 * Keeps delayed calls in one list in the order they were added, and once per pass splits off those
 * that are due and runs them through the registry. Cancelling and querying compare the raw owner
 * pointer, while running goes through the handle, so a vanished owner is noticed.
 */
#include "platform/scene/DelayedCalls.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

void DelayedCalls::Add(Component* owner, std::string operation, float seconds) {
    const Clock& c = Clock::Main();
    // The due time is absolute: 0.5 s asked for at 12.0 gives 12.5.
    calls_.push_back({Ref<Component>(owner), owner, std::move(operation), c.TimeD() + seconds, c.Frame()});
}

void DelayedCalls::Cancel(const Component* owner, std::string_view operation) {
    std::erase_if(calls_, [&](const Call& c) { return c.ownerKey == owner && c.operation == operation; });
}

void DelayedCalls::CancelAll(const Component* owner) {
    std::erase_if(calls_, [&](const Call& c) { return c.ownerKey == owner; });
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.ownerKey == owner && c.operation == operation; });
}

void DelayedCalls::RunDue() {
    const Clock& clock = Clock::Main();
    std::vector<Call> due;
    std::vector<Call> waiting;
    // A call with 0 seconds added in frame 10 is due by time at once, but waits until the frame
    // number exceeds 10.
    for (Call& c : calls_) {
        // The same slack as timed routines, so a call 0.1 s away at 60 fps lands on the sixth frame.
        if (clock.Frame() > c.sinceFrame && clock.TimeD() + 1e-5 >= c.due)
            due.push_back(std::move(c));
        else
            waiting.push_back(std::move(c));
    }
    calls_ = std::move(waiting);  // calls made by the called operations join this list
    for (Call& c : due) {
        Component* owner = c.owner.Get();
        // The call has already left the list, so it is dropped, not postponed.
        if (owner == nullptr || !owner->IsRunning()) continue;
        auto result = Registry::Main().Call(*owner, c.operation);
        if (!result) Log::Error("delayed call failed: " + result.error(), owner);
    }
}

}  // namespace jw
