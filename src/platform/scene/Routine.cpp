/*
 * Runs coroutines in steps on behalf of their components. Start resumes a new routine up to its
 * first wait, whose await_suspend records in the promise what must happen before the next step.
 * Each ResumeReady pass checks those records against the clock and resumes the routines that are
 * due. Stopping or finishing only marks an entry; Compact destroys the marked frames once no
 * routine is running and no pass is under way.
 */
#include "platform/scene/Routine.hpp"

#include <exception>

#include "platform/log/Log.hpp"
#include "platform/scene/Component.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {
// Clock values are doubles built from float steps; a wait of 0.1 s at 60 fps must take six frames,
// not seven, so the comparison forgives the rounding of the running sum.
constexpr double kTimeSlack = 1e-5;
}  // namespace

// Rethrows to learn the exception's type and swallows it here, so it does not leave resume(). The
// coroutine then goes to its final suspend point, where RunStep sees it as done.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Exception(std::string("timed routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Exception("timed routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Wait::await_suspend(Routine::Handle h) const {
    const Clock& c = Clock::Main();
    // The end is fixed when the routine suspends: Wait(0.5f) at time 12.0 ends at 12.5, however
    // long the frames in between are.
    h.promise().wait = {RoutineWait::Kind::Scaled, c.TimeD() + seconds, c.Frame(), {}};
}

void WaitReal::await_suspend(Routine::Handle h) const {
    const Clock& c = Clock::Main();
    h.promise().wait = {RoutineWait::Kind::Real, c.UnscaledTimeD() + seconds, c.Frame(), {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::NextFrame, 0, Clock::Main().Frame(), {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = {RoutineWait::Kind::Until, 0, Clock::Main().Frame(), predicate};
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Start(Component* owner, Routine routine) {
    // Release stops the Routine's destructor from destroying the frame, so from here each path
    // must either store the handle or destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (owner == nullptr || !owner->IsRunning()) {
        Log::Warning("a timed routine was started on a component that is not running; it does not run",
                     owner);
        h.destroy();
        return;
    }
    entries_.push_back({Ref<Component>(owner), owner, h});
    // The body has not run before this point, because initial_suspend holds every new coroutine.
    RunStep(entries_.size() - 1);
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.ownerKey != owner || e.stopped) continue;
        // Only marked, since the caller may be one of these routines and its frame must outlive
        // the call. Such a routine runs on to its next co_await and is not resumed after that.
        e.stopped = true;
        needsCompact_ = true;
    }
    Compact();
}

bool RoutineScheduler::Ready(const RoutineWait& w) const {
    const Clock& c = Clock::Main();
    // Tested before the kind, so a wait of 0 lasts until the next frame and a predicate is not
    // called in the frame that set it.
    if (c.Frame() <= w.sinceFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Scaled:
            return c.TimeD() + kTimeSlack >= w.until;
        case RoutineWait::Kind::Real:
            return c.UnscaledTimeD() + kTimeSlack >= w.until;
        case RoutineWait::Kind::Until:
            // An empty predicate counts as ended; calling an empty std::function would throw.
            return !w.predicate || w.predicate();
    }
    return true;
}

void RoutineScheduler::RunStep(size_t index) {
    // A count, not a flag: a routine that starts another nests a second RunStep inside its own,
    // and Compact must hold off until the outermost returns.
    ++depth_;
    Routine::Handle h = entries_[index].handle;
    h.resume();
    --depth_;
    // The vector may have grown while the routine ran; look the entry up again by index.
    if (h.done()) {
        entries_[index].stopped = true;
        needsCompact_ = true;
    }
}

void RoutineScheduler::ResumeReady() {
    const size_t count = entries_.size();  // routines started during this pass wait for the next one
    inPass_ = true;
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // Tested as each entry is reached, so a routine stopped by an earlier one in this pass
        // does not run again.
        if (e.stopped) continue;
        if (!e.owner) {  // owner gone without a stop: end quietly
            e.stopped = true;
            needsCompact_ = true;
            continue;
        }
        // RunStep may reallocate entries_, so e must not be used after it.
        if (Ready(e.handle.promise().wait)) RunStep(i);
    }
    inPass_ = false;
    Compact();
}

void RoutineScheduler::Compact() {
    // needsCompact_ stays set when this returns early, so a later call, such as the one ending the
    // pass, does the work.
    if (!needsCompact_ || depth_ > 0 || inPass_) return;
    needsCompact_ = false;
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (Entry& e : entries_) {
        if (e.stopped)
            e.handle.destroy();
        else
            kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    // Stopped entries can linger until Compact runs and are not counted.
    for (const Entry& e : entries_) n += e.stopped ? 0 : 1;
    return n;
}

size_t RoutineScheduler::CountFor(const Component* owner) const {
    size_t n = 0;
    for (const Entry& e : entries_) n += (!e.stopped && e.ownerKey == owner) ? 1 : 0;
    return n;
}

void RoutineScheduler::Clear() {
    // Destroys frames without looking at depth_, so it must not be called from inside a routine.
    for (Entry& e : entries_) e.handle.destroy();
    entries_.clear();
}

}  // namespace jw
