// ServiceWorker: one thread of a stand-in service, on which it finishes its slow work and delivers its
// callbacks, as a real service does on threads of its own. Slow work (a load's latency) is timed on
// the game's unscaled clock, so that headless runs, the driver and tests are repeatable: at the start
// of each frame the worker hands what has come due to its thread and waits until the thread has run
// it, so that every callback has reached the main thread's queue before that frame's hand-over. The
// thread stops, dropping what is left, when the worker is destroyed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/scene/Engine.hpp"

namespace jw {

class ServiceWorker final : public EngineSystem {
  public:
    ServiceWorker();
    ~ServiceWorker() override;
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Runs `task` on the worker thread once `seconds` of unscaled game time have passed. Main thread.
    void Post(std::function<void()> task, double seconds);
    // Runs `task` on the worker thread at once. Any thread.
    void PostNow(std::function<void()> task);
    // Tasks waiting for their time, queued for the thread or running.
    size_t Pending() const;
    // Waits (up to `limit`) until the thread has nothing queued or running.
    bool WaitIdle(std::chrono::milliseconds limit) const;

    void OnFrameStart() override;

  private:
    void Run();

    struct Timed {
        double due;
        std::function<void()> task;
    };
    std::vector<Timed> timed_;  // main thread only
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace jw
