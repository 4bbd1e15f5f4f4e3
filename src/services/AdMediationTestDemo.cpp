/*
 * Lets a tester try the advertising formats by hand. The buttons are locked on the first run,
 * OnFrame adds up real time until they open, and each show method passes straight on to
 * AdsManager. AdsManager::Instance() creates the facade if none lives, which requires a current
 * scene.
 */
#include "services/AdMediationTestDemo.hpp"

#include "platform/time/Clock.hpp"
#include "services/AdsManager.hpp"

namespace jw {

void AdMediationTestDemo::Describe(TypeBuilder<AdMediationTestDemo>& t) {
    t.Field("testSuiteBtn", &AdMediationTestDemo::testSuiteBtn).Required();
    t.Field("bannerBtn", &AdMediationTestDemo::bannerBtn).Required();
    t.Field("rectBtn", &AdMediationTestDemo::rectBtn).Required();
    t.Field("intersBtn", &AdMediationTestDemo::intersBtn).Required();
    t.Field("rewardedBtn", &AdMediationTestDemo::rewardedBtn).Required();
    t.Field("resetGDPRBtn", &AdMediationTestDemo::resetGDPRBtn).Required();
    t.Field("currentTime", &AdMediationTestDemo::currentTime);
    t.Field("showBanner", &AdMediationTestDemo::showBanner);
    t.Field("showRect", &AdMediationTestDemo::showRect);
    t.Field("adActive", &AdMediationTestDemo::adActive);
    t.Operation("showBannerAd", &AdMediationTestDemo::showBannerAd);
    t.Operation("showRectAd", &AdMediationTestDemo::showRectAd);
    t.Operation("showInters", &AdMediationTestDemo::showInters);
    t.Operation("showRewarded", &AdMediationTestDemo::showRewarded);
    t.Operation("showAdInspector", &AdMediationTestDemo::showAdInspector);
    t.Operation("showOpenAppAd", &AdMediationTestDemo::showOpenAppAd);
}

void AdMediationTestDemo::OnFirstRun() {
    enableBtns(false);
}

// Once adActive is set the counting ends for good, so the buttons are unlocked a single time and
// currentTime stops just at or past 5.
void AdMediationTestDemo::OnFrame() {
    if (adActive) return;
    currentTime += Clock::Main().UnscaledDeltaTime();
    if (currentTime >= 5) {
        enableBtns(true);
        adActive = true;
    }
}

// References that are unset or gone are skipped, so a partly wired screen still works.
void AdMediationTestDemo::enableBtns(bool isEnabled) {
    for (const Ref<Button>& b : {testSuiteBtn, bannerBtn, rectBtn, intersBtn, rewardedBtn, resetGDPRBtn})
        if (Button* button = b.Get()) button->interactable = isEnabled;
}

// The flag records what was last asked for, not what is visible: the first press asks to show, the
// second to hide, and so on.
void AdMediationTestDemo::showBannerAd() {
    const bool wasShown = showBanner;
    showBanner = !showBanner;
    if (wasShown)
        AdsManager::Instance()->HideBanner();
    else
        AdsManager::Instance()->ShowBanner();
}

void AdMediationTestDemo::showRectAd() {
    const bool wasShown = showRect;
    showRect = !showRect;
    if (wasShown)
        AdsManager::Instance()->HideBannerRectangle();
    else
        AdsManager::Instance()->ShowBannerRectangle();
}

void AdMediationTestDemo::showInters() {
    AdsManager::Instance()->ShowInterstitial();
}

// Code 0 differs from the codes 1 and 2 that the gameplay HUD sends.
void AdMediationTestDemo::showRewarded() {
    AdsManager::Instance()->ShowRewarded(0);  // the test screen grants nothing
}

void AdMediationTestDemo::showAdInspector() {
    AdsManager::Instance()->OpenAdInspector();
}

void AdMediationTestDemo::showOpenAppAd() {
    AdsManager::Instance()->ShowAppOpenAd();
}

}  // namespace jw
