/*
 * Fills a bar over totalTime_ seconds, then hands over to a routine that shows the advertisement
 * and requests the next scene. OnFrame drives the bar until isRoutineRunning is set.
 */
#include "menus/SplashLoading.hpp"

#include <algorithm>

#include "platform/scene/Engine.hpp"
#include "platform/time/Clock.hpp"
#include "services/AdsManager.hpp"

namespace jw {

void SplashLoading::Describe(TypeBuilder<SplashLoading>& t) {
    t.Field("NewLevel", &SplashLoading::NewLevel);
    t.Field("fillImage", &SplashLoading::fillImage).Required();
    t.Field("totalTime_", &SplashLoading::totalTime_);
    t.Field("timer_", &SplashLoading::timer_);
    t.Field("isRoutineRunning", &SplashLoading::isRoutineRunning);
}

void SplashLoading::OnFirstRun() {
    // timer_ is also a scene field; any value set there is dropped.
    timer_ = 0;
}

void SplashLoading::OnFrame() {
    if (isRoutineRunning) return;
    timer_ += Clock::Main().DeltaTime();
    // The image clamps its fill as the widget would, so the wait below sees a full bar.
    if (Image* bar = fillImage.Get()) bar->fillAmount = std::clamp(timer_ / totalTime_, 0.0f, 1.0f);
    if (timer_ >= totalTime_) StartRoutine(SceneLoadWithAd());
}

Routine SplashLoading::SceneLoadWithAd() {
    // Set before the first wait, so later frames return early and do not start a second load.
    isRoutineRunning = true;
    Ref<Image> bar = fillImage;
    // A missing bar counts as full, otherwise this wait would never end.
    co_await WaitUntil{[bar] { return !bar || bar->fillAmount >= 1.0f; }};
    co_await Wait{kWaitAroundAd};
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowAppOpenAd();
    co_await Wait{kWaitAroundAd};
    // With the default values this comes after about 9 + 2 + 2 = 13 seconds.
    Engine::Main().RequestLoad(NewLevel);
}

}  // namespace jw
