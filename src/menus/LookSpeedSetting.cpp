/*
 * Steps the saved look speed from two buttons and redraws the row from the saved value, keeping no
 * copy of its own.
 */
#include "menus/LookSpeedSetting.hpp"

#include <fmt/format.h>

#include "player/LookSpeed.hpp"

namespace jw {

void LookSpeedSetting::Describe(TypeBuilder<LookSpeedSetting>& t) {
    t.Field("valueText", &LookSpeedSetting::valueText).Required();
    t.Field("speedBar", &LookSpeedSetting::speedBar);
    t.Operation("Slower", &LookSpeedSetting::Slower);
    t.Operation("Faster", &LookSpeedSetting::Faster);
}

void LookSpeedSetting::OnFirstRun() {
    Show();
}

void LookSpeedSetting::Slower() {
    Step(-1);
}

void LookSpeedSetting::Faster() {
    Step(1);
}

// Passes the plain sum on, so Slower at step 1 hands 0 to LookSpeed::Save. Show then reads the
// value back, so the row shows what was stored, not what was asked for.
void LookSpeedSetting::Step(int32_t by) {
    LookSpeed::Save(LookSpeed::Saved() + by);
    Show();
}

void LookSpeedSetting::Show() {
    const int32_t step = LookSpeed::Saved();
    if (Text* text = valueText.Get()) text->text = fmt::format("{}", step);
    // Both sides become floats first, since whole-number division would leave the bar empty below
    // the top step; step 3 of 10 fills 0.3.
    if (Image* bar = speedBar.Get())
        bar->fillAmount = static_cast<float>(step) / static_cast<float>(LookSpeed::kFastest);
}

}  // namespace jw
