/*
 * Chooses the ad unit ids and hands them to the facade. Construction takes defaults from the
 * settings, creation sets the consent flag, and the first run copies the chosen ids and positions
 * and starts advertising. The copy happens only in that first run, so a later change to these
 * fields does not reach the facade. From then on, pause changes can lead to app-open requests.
 */
#include "services/InitializeAdsManager.hpp"

#include <exception>

#include "platform/base/Settings.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/AdsSdk.hpp"

namespace jw {

InitializeAdsManager::InitializeAdsManager() {
    const Settings& s = Settings::Main();
    myBannerID = s.GetString("ads.bannerUnitId");
    myRectBannerID = s.GetString("ads.rectangleUnitId");
    myIntersID = s.GetString("ads.interstitialUnitId");
    myRewardedID = s.GetString("ads.rewardedUnitId");
    myAppOpenID = s.GetString("ads.appOpenUnitId");
    // One test banner unit serves both the banner and the medium rectangle.
    testBannerID1 = testBannerID2 = s.GetString("ads.testBannerUnitId");
    testIntersID = s.GetString("ads.testInterstitialUnitId");
    testRewardedID = s.GetString("ads.testRewardedUnitId");
    testAppOpenAd = s.GetString("ads.testAppOpenUnitId");
    TestAds = s.GetBool("ads.useTestUnits");
}

// The constructor has already filled the id fields and the switch, so a value set through these
// names replaces a default from the settings.
void InitializeAdsManager::Describe(TypeBuilder<InitializeAdsManager>& t) {
    t.Field("myBannerPosition", &InitializeAdsManager::myBannerPosition);
    t.Field("myRectBannerPosition", &InitializeAdsManager::myRectBannerPosition);
    t.Field("myBannerID", &InitializeAdsManager::myBannerID);
    t.Field("myRectBannerID", &InitializeAdsManager::myRectBannerID);
    t.Field("myIntersID", &InitializeAdsManager::myIntersID);
    t.Field("myRewardedID", &InitializeAdsManager::myRewardedID);
    t.Field("myAppOpenID", &InitializeAdsManager::myAppOpenID);
    t.Field("testBannerID2", &InitializeAdsManager::testBannerID2);
    t.Field("testIntersID", &InitializeAdsManager::testIntersID);
    t.Field("testRewardedID", &InitializeAdsManager::testRewardedID);
    t.Field("testAppOpenAd", &InitializeAdsManager::testAppOpenAd);
    t.Field("testBannerID1", &InitializeAdsManager::testBannerID1);
    t.Field("TestAds", &InitializeAdsManager::TestAds);
}

void InitializeAdsManager::OnCreate() {
    // Set whatever the consent flow yields; nothing sets it back.
    try {
        // An exception is logged and goes no further, so creation completes and the first run can
        // still start advertising.
        AdsSdk::Current().SetMediationConsent(true);
    } catch (const std::exception& e) {
        Log::Exception(e.what(), this);
    }
}

void InitializeAdsManager::OnFirstRun() {
    AdsManager* ads = AdsManager::Instance();
    ads->BannerPosition = myBannerPosition;
    ads->RectBannerPosition = myRectBannerPosition;
    // With TestAds true, the banner takes testBannerID1 and the rectangle testBannerID2; one
    // switch decides all five ids, so test and production units are not mixed.
    ads->BannerID = TestAds ? testBannerID1 : myBannerID;
    ads->RectBannerID = TestAds ? testBannerID2 : myRectBannerID;
    ads->IntersID = TestAds ? testIntersID : myIntersID;
    ads->myRewardedID = TestAds ? testRewardedID : myRewardedID;
    ads->appOpenID = TestAds ? testAppOpenAd : myAppOpenID;
    // Comes last so that the start-up finds the ids and positions already in place.
    ads->InitializeAds();
}

void InitializeAdsManager::OnPauseChanged(bool) {
    AdsManager* ads = AdsManager::Instance();
    // Instance() is null while no scene is loaded, so a pause change arriving then is ignored.
    if (ads != nullptr && ads->CanShowAppOpenAd) ads->ShowAppOpenAd();
}

}  // namespace jw
