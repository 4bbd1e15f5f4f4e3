/*
 * Raises a tint strength by one on the first run and while V is held, and fades it each frame
 * before handing it to the material.
 */
#include "core/ObjectBlinkScript.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

void ObjectBlinkScript::Describe(TypeBuilder<ObjectBlinkScript>& t) {
    t.Field("tintAmount", &ObjectBlinkScript::tintAmount);
    t.Field("tintSpeed", &ObjectBlinkScript::tintSpeed);
    t.Field("tintMat", &ObjectBlinkScript::tintMat).Required();
    t.Field("blinkColor", &ObjectBlinkScript::blinkColor);
}

void ObjectBlinkScript::OnFirstRun() {
    Blink();
}

void ObjectBlinkScript::OnFrame() {
    tintAmount = std::clamp(tintAmount - tintSpeed * Clock::Main().DeltaTime(), 0.0f, 1.0f);
    if (tintMat) tintMat->SetFloat(tintAmountParam_, tintAmount);
    if (Input::Main().KeyHeld(Key::V)) Blink();
}

void ObjectBlinkScript::Blink() {
    if (tintMat) tintMat->SetColor("_tintColor", blinkColor);
    // Can exceed 1, as 0.6 becomes 1.6; the next OnFrame clamps it before the material gets it.
    tintAmount += 1.0f;
}

}  // namespace jw
