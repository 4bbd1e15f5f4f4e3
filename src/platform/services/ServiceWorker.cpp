/*
 * Moves tasks through two stages: Post keeps them in timed_ until due, and OnFrameStart passes
 * them through PostNow to queue_, from which Run takes them one at a time. One condition variable
 * wakes both the thread and those waiting for it to be idle, hence notify_all.
 */
#include "platform/services/ServiceWorker.hpp"

#include "platform/time/Clock.hpp"

namespace jw {

// The thread starts in the initializer; thread_ is declared last, so the mutex, queue and flags it
// uses already exist.
ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {
    Engine::Main().AddSystem(this);
}

ServiceWorker::~ServiceWorker() {
    Engine::Main().RemoveSystem(this);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ServiceWorker::Post(std::function<void()> task, double seconds) {
    timed_.push_back(Timed{Clock::Main().UnscaledTimeD() + seconds, std::move(task)});
}

void ServiceWorker::PostNow(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    changed_.notify_all();
}

size_t ServiceWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return timed_.size() + queue_.size() + (running_ ? 1 : 0);
}

bool ServiceWorker::WaitIdle(std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return queue_.empty() && !running_; });
}

void ServiceWorker::OnFrameStart() {
    const double now = Clock::Main().UnscaledTimeD();
    bool handed = false;
    // In the order they were posted, so that equal latencies finish in request order.
    for (auto it = timed_.begin(); it != timed_.end();) {
        if (it->due <= now) {
            PostNow(std::move(it->task));
            it = timed_.erase(it);
            handed = true;
        } else {
            ++it;
        }
    }
    // Also waits for work that came through PostNow since the last frame. The wait gives up after
    // one second, so a longer task holds up this frame no further.
    if (handed || Pending() > timed_.size()) WaitIdle(std::chrono::milliseconds(1000));
}

void ServiceWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        auto task = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released: otherwise WaitIdle could see an empty queue and return
        // while the task still runs. The task runs unlocked, so it may call PostNow itself.
        running_ = true;
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        changed_.notify_all();
    }
}

}  // namespace jw
