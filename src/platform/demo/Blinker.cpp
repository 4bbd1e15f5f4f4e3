/*
 * Enabling the component starts a routine that waits, flips the target's active state and counts
 * the flip, until the target is gone.
 */
#include "platform/demo/Blinker.hpp"

#include <climits>

#include "platform/log/Log.hpp"

namespace jw {

void Blinker::Describe(TypeBuilder<Blinker>& t) {
    t.Field("target", &Blinker::target).Required();
    t.Field("interval", &Blinker::interval);
    t.Field("blinks", &Blinker::blinks);
}

void Blinker::OnEnable() {
    StartRoutine(Blink());
}

Routine Blinker::Blink() {
    while (true) {
        co_await Wait{interval};
        // Looked up again after each wait, because the target may have gone in the meantime.
        SceneObject* t = target.Get();
        if (t == nullptr) {
            Log::Error("Blinker.target is gone; the blinking stops", this);
            co_return;
        }
        t->SetActive(!t->ActiveSelf());
        if (blinks < INT_MAX) ++blinks;  // a count, not a clock: it stops at the top
    }
}

}  // namespace jw
