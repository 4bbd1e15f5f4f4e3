// InitializeAdsManager: the advertising start-up placed in a scene. When created it sets the mediation
// partner's consent flag; when it first runs it writes the production or test ad unit ids and the two
// positions into the facade and starts it; whenever the app is paused or resumed it asks the facade for
// the app-open advertisement, unless that is being held back.
//
// The production ids and the test-unit switch default to the settings ("ads.bannerUnitId", ...,
// "ads.useTestUnits"), the test ids to "ads.testBannerUnitId", ...; a scene may set any of them.
#pragma once

#include <string>

#include "platform/scene/Registry.hpp"
#include "services/AdsManager.hpp"

namespace jw {

class InitializeAdsManager : public Component {
  public:
    static constexpr const char* kTypeName = "InitializeAdsManager";
    InitializeAdsManager();
    static void Describe(TypeBuilder<InitializeAdsManager>& t);

    BannerPos myBannerPosition = BannerPos::Top;
    RectBannerPos myRectBannerPosition = RectBannerPos::BottomLeft;
    std::string myBannerID;
    std::string myRectBannerID;
    std::string myIntersID;
    std::string myRewardedID;
    std::string myAppOpenID;
    std::string testBannerID2;
    std::string testIntersID;
    std::string testRewardedID;
    std::string testAppOpenAd;
    std::string testBannerID1;
    bool TestAds = false;

    void OnCreate() override;
    void OnFirstRun() override;
    void OnPauseChanged(bool paused) override;
};

}  // namespace jw
