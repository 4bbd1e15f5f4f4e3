/*
 * Adds up the time the pressure is on while the hint is visible, then stores the dismissal and
 * hides the object; the first run reads that stored value back.
 */
#include "progress/FirstPlayHint.hpp"

#include "platform/prefs/PreferencesStore.hpp"
#include "platform/time/Clock.hpp"
#include "player/MobileInput.hpp"

namespace jw {

void FirstPlayHint::Describe(TypeBuilder<FirstPlayHint>& t) {
    t.Field("sprayToDismiss", &FirstPlayHint::sprayToDismiss).Doc("seconds of spraying that dismiss the hint for good");
    t.Field("sprayed", &FirstPlayHint::sprayed);
}

void FirstPlayHint::OnFirstRun() {
    if (PreferencesStore::Current().GetInt(kKey) == 1) Object()->SetActive(false);
}

void FirstPlayHint::OnFrame() {
    // Hidden by the first run above: this frame's call still comes, and must not count.
    if (!Object()->ActiveInHierarchy()) return;
    const MobileInput* input = MobileInput::Instance();
    if (input == nullptr || !input->IsPressureOn()) return;
    // Pauses do not reset the sum: 1.5 seconds of spraying and 0.5 seconds later reach the default
    // of 2.
    sprayed += Clock::Main().DeltaTime();
    if (sprayed < sprayToDismiss) return;
    PreferencesStore::Current().SetInt(kKey, 1);
    Object()->SetActive(false);
}

}  // namespace jw
