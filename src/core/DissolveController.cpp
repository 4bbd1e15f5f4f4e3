/*
 * Advances a material's dissolve value by scaled frame time while a flag is set, then clears flag
 * and value once it reaches 1.
 */
#include "core/DissolveController.hpp"

#include "platform/input/Input.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

void DissolveController::Describe(TypeBuilder<DissolveController>& t) {
    t.Field("dissolveMaterial", &DissolveController::dissolveMaterial).Required();
    t.Field("dissolveSpeed", &DissolveController::dissolveSpeed);
    t.Field("dissolveAmount", &DissolveController::dissolveAmount);
    t.Field("isDissolving", &DissolveController::isDissolving);
    t.Operation("StartDissolve", &DissolveController::StartDissolve);
}

void DissolveController::OnFrame() {
    if (Input::Main().KeyDown(Key::Z)) isDissolving = true;
    if (!isDissolving) return;
    // From 0, a speed of 0.5 takes two seconds; at zero speed the flag simply stays set.
    dissolveAmount += Clock::Main().DeltaTime() * dissolveSpeed;
    // The shader keeps the last value it got (1 or a little above) until the next dissolve.
    if (dissolveMaterial) dissolveMaterial->SetFloat(dissolveAmountParam_, dissolveAmount);
    // Overshoot is dropped: a run ending at 1.03 still restarts from 0.
    if (dissolveAmount >= 1) {
        isDissolving = false;
        dissolveAmount = 0;
    }
}

void DissolveController::StartDissolve() {
    isDissolving = true;
}

}  // namespace jw
