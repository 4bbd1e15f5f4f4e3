// AdsManager: the game's single advertising facade. Every other component reaches advertising only
// through these operations; the facade lives on its own scene object that survives scene loads.
// NOTE: this first version only fixes the public operations so callers can be written against them;
// the loads, shows, timings and the advertising service behind them come next.
#pragma once

#include <string>

#include "platform/scene/Registry.hpp"

namespace jw {

enum class BannerPos : int { Top = 0, Bottom = 1 };
enum class RectBannerPos : int { TopLeft = 0, BottomLeft = 1 };

class AdsManager : public Component {
  public:
    static void Describe(TypeBuilder<AdsManager>& t);
    // The single facade; created on first use on an object named "AdsManager" that survives loads.
    static AdsManager* Instance();

    void InitializeAds();
    void ShowBanner();
    void HideBanner();
    void DestroyBannerTop();
    void ShowBannerRectangle();
    void HideBannerRectangle();
    void DestroyRectangle();
    void HideAllAds();
    void ShowInterstitial();
    void DestroyInterstitial();
    void ShowAppOpenAd();
    bool IsOpenAppAdAvailable() const;
    void OpenAdInspector();
    // Rewarded videos: the requester asks RewardIsAvailable, calls ShowRewarded(code) and grants its
    // own reward at once, right after that call.
    bool RewardIsAvailable() const;
    void ShowRewarded(int value);

    BannerPos BannerPosition = BannerPos::Top;
    RectBannerPos RectBannerPosition = RectBannerPos::TopLeft;
    std::string BannerID;
    std::string RectBannerID;
    std::string IntersID;
    std::string myRewardedID;
    std::string appOpenID;
    bool CanShowAppOpenAd = true;
    static bool isInitialized;
};

}  // namespace jw
