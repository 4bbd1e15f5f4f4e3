// The stand-in services' worker in the browser (platform/services/ServiceWorker.hpp). A page has no
// threads to spare, and its frame must not wait on one: the tasks run on the main thread instead, at
// the start of the frame in which they come due. That is where the desktop's frame waits for its
// worker thread to run them, so their callbacks reach the main thread's queue in the same frame.
#include "platform/services/ServiceWorker.hpp"

#include "platform/time/Clock.hpp"

namespace jw {

ServiceWorker::ServiceWorker() {
    Engine::Main().AddSystem(this);
}

ServiceWorker::~ServiceWorker() {
    Engine::Main().RemoveSystem(this);
}

void ServiceWorker::Post(std::function<void()> task, double seconds) {
    timed_.push_back(Timed{Clock::Main().UnscaledTimeD() + seconds, std::move(task)});
}

void ServiceWorker::PostNow(std::function<void()> task) {
    queue_.push_back(std::move(task));
}

size_t ServiceWorker::Pending() const {
    return timed_.size() + queue_.size() + (running_ ? 1 : 0);
}

bool ServiceWorker::WaitIdle(std::chrono::milliseconds) const {
    // Nothing runs behind the caller's back here: what is queued runs when the frame starts.
    return queue_.empty() && !running_;
}

void ServiceWorker::OnFrameStart() {
    const double now = Clock::Main().UnscaledTimeD();
    // In the order they were posted, so that equal latencies finish in request order.
    for (auto it = timed_.begin(); it != timed_.end();) {
        if (it->due <= now) {
            queue_.push_back(std::move(it->task));
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
    Run();
}

void ServiceWorker::Run() {
    // A task may queue another; it runs in the same pass, as the worker thread would run it.
    while (!queue_.empty() && !running_) {
        auto task = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        task();
        running_ = false;
    }
}

}  // namespace jw
