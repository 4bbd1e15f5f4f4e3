/*
 * Collects calls under a mutex and runs them in the order they were posted.
 */
#include "platform/scene/MainThreadQueue.hpp"

namespace jw {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void MainThreadQueue::RunPending() {
    std::vector<std::function<void()>> calls;
    {
        // The lock covers only the swap: the mutex is not recursive, so a running call that posts
        // another would otherwise deadlock.
        std::lock_guard lock(mutex_);
        calls.swap(calls_);
    }
    for (auto& call : calls) call();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace jw
