// Calls handed over from other threads (service callbacks), run on the main thread once per frame
// after the timed routines. The only thread-safe entry into the game.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace jw {

class MainThreadQueue {
  public:
    static MainThreadQueue& Main();
    void Post(std::function<void()> call);
    // Runs what was posted before this call; calls posted meanwhile wait for the next frame.
    void RunPending();
    size_t Pending() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
};

}  // namespace jw
