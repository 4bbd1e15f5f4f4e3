/*
 * Answers the dependency check with a fixed status from a worker thread, and hands follow-up steps
 * to the main-thread queue.
 */
#include "platform/services/TestAppServices.hpp"

#include "platform/scene/MainThreadQueue.hpp"

namespace jw {

void TestAppServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Copied so that the posted task carries its own value and need not read the member on the
    // worker thread.
    const DependencyStatus status = status_;
    worker_.Post([done = std::move(done), status] { done(status); }, 0.5);
}

void TestAppServices::ContinueOnMainThread(std::function<void()> step) {
    MainThreadQueue::Main().Post(std::move(step));
}

// The text must match a status name exactly, letter case included.
std::optional<DependencyStatus> TestAppServices::StatusNamed(const std::string& name) {
    for (DependencyStatus s :
         {DependencyStatus::Available, DependencyStatus::Missing, DependencyStatus::Disabled,
          DependencyStatus::UpdateRequired, DependencyStatus::Invalid})
        if (name == DependencyStatusName(s)) return s;
    return std::nullopt;
}

}  // namespace jw
