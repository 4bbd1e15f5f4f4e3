/*
 * Counts down while its object is active, then asks for the failure panel and switches that object
 * off.
 */
#include "menus/AdTimer.hpp"

#include "platform/log/Log.hpp"
#include "platform/time/Clock.hpp"
#include "progress/GameplayUi.hpp"

namespace jw {

void AdTimer::Describe(TypeBuilder<AdTimer>& t) {
    t.Field("timeRemaining", &AdTimer::timeRemaining);
    t.Field("imgFill", &AdTimer::imgFill);
    t.Field("startTime", &AdTimer::startTime);
}

void AdTimer::OnEnable() {
    // Taken afresh at each showing, so a countdown resumed with 4 of 10 left starts from a full
    // bar, 4 / 4.
    startTime = timeRemaining;
}

void AdTimer::OnFrame() {
    if (timeRemaining > 0) {
        timeRemaining -= Clock::Main().DeltaTime();
        if (Image* bar = imgFill.Get()) bar->fillAmount = timeRemaining / startTime;
        return;
    }
    Log::Error("Condition Runs", this);
    if (GameplayUi* hud = GameplayUi::Instance()) hud->ShowFail();
    Object()->SetActive(false);
}

}  // namespace jw
