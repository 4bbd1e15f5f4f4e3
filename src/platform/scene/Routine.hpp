// Timed routines: C++20 coroutines owned by a component. A routine runs at once, inside
// StartRoutine, up to its first wait; after that it resumes once per frame at most, after every
// component's OnFrame, when its wait has ended. It ends without running further when its component is
// disabled or destroyed, or on StopAllRoutines().
//
//     Routine Blink() {
//         while (true) {
//             co_await Wait(0.5f);        // scaled time: a time scale of 0 holds it
//             ToggleLight();
//         }
//     }
//     ... StartRoutine(Blink());
//
// NOTE: a routine's frame keeps `this` and its arguments by value; references passed as arguments
// dangle once the caller returns, so pass values.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/Handle.hpp"
#include "platform/scene/Coroutine.hpp"

namespace jw {

class Component;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Scaled, Real, NextFrame, Until };
    Kind kind = Kind::None;
    double until = 0;         // clock time (scaled or unscaled) at which it ends
    uint64_t sinceFrame = 0;  // never resumes in the frame it suspended in
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Awaitables. Waits of 0 or less still last until the next frame.
struct Wait {
    // A constructor, not an aggregate: `Wait(s)` then builds with clang 14 as well.
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitReal {
    // A constructor, not an aggregate: `WaitReal(s)` then builds with clang 14 as well.
    explicit WaitReal(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Runs every routine of the engine. One per engine; main thread only.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    void Start(Component* owner, Routine routine);
    void StopAll(const Component* owner);
    // Resumes the routines whose waits have ended; routines started during the pass wait for a later one.
    void ResumeReady();
    size_t Count() const;
    size_t CountFor(const Component* owner) const;
    void Clear();

  private:
    struct Entry {
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
        bool stopped = false;
    };
    bool Ready(const RoutineWait& wait) const;
    void RunStep(size_t index);
    void Compact();

    std::vector<Entry> entries_;
    // Routines may start and stop routines while they run; entries are only removed once nothing is
    // running and no pass is walking the list, so indices and frames stay valid.
    int depth_ = 0;
    bool inPass_ = false;
    bool needsCompact_ = false;
};

}  // namespace jw
