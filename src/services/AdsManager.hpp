// AdsManager: the game's single advertising facade. Every other component reaches advertising only
// through these operations; the facade lives on its own scene object that survives scene loads, so its
// timed routines go on across loads. It loads and shows five formats through the installed AdsSdk: the
// banner and the medium rectangle (loaded ahead and kept hidden until asked for), the interstitial
// (reloaded after every show request and close), the rewarded video and the app-open advertisement
// (reloaded after each display, held back around the other full-screen formats by CanShowAppOpenAd).
//
// Rewarded videos: the requester asks RewardIsAvailable(), calls ShowRewarded(code) and grants its own
// reward at once, right after that call; the facade's earned-reward handler only logs and clears
// rewardType. Codes: 0 gun unlock and the test screen, 1 water refill and double coins, 2 skip level
// and the multiplier slider.
//
// Every call into the service is guarded: an exception is logged with the facade as context and that
// operation ends. The service's callbacks are handed to the main thread before they touch a field.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"
#include "platform/services/AdsSdk.hpp"
#include "platform/services/WallClock.hpp"

namespace jw {

enum class BannerPos : int { Top = 0, Bottom = 1 };
enum class RectBannerPos : int { TopLeft = 0, BottomLeft = 1 };

class AdsManager : public Component, public SingleInstance<AdsManager> {
  public:
    static constexpr const char* kTypeName = "AdsManager";
    static void Describe(TypeBuilder<AdsManager>& t);
    // The single facade; created on first use on an object named "AdsManager" that survives loads.
    // Null only while no scene is loaded. (It hides SingleInstance's plain getter and setter.)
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
    bool RewardIsAvailable() const;
    void ShowRewarded(int value);

    // The timed routines behind the loads and the hold-back (scaled time). Public so that tests and
    // the driver can start a load at once; the game's callers use the operations above.
    Routine RequestBanner(float time);
    Routine RequestRectBanner(float time);
    Routine RequestInterstitial(float time);
    Routine RequestRewardBasedVideo(float time);
    Routine WaitBeforeShowingAppOpenAd(float delay);
    void LoadAppOpenAd();

    BannerPos BannerPosition = BannerPos::Top;
    RectBannerPos RectBannerPosition = RectBannerPos::TopLeft;
    std::string BannerID;
    std::string RectBannerID;
    std::string IntersID;
    std::string myRewardedID;
    std::string appOpenID;
    // What the service handed out; read by the driver and tests.
    std::shared_ptr<AdBannerView> bannerView1;
    std::shared_ptr<AdBannerView> rectBannerView;
    std::shared_ptr<FullScreenAd> interstitial;
    std::shared_ptr<FullScreenAd> rewardedAd;
    std::shared_ptr<FullScreenAd> appOpenAd;
    static bool isInitialized;
    bool CanShowAppOpenAd = true;
    std::optional<WallClock::TimePoint> _expireTime;
    int rewardType = -1;

  private:
    using Loaded = std::pair<std::shared_ptr<FullScreenAd>, std::optional<AdError>>;

    // Runs `step` and logs an exception from it with the facade as context; false when one came.
    template <typename F>
    bool Guarded(F&& step) const;
    // A load callback that hands its result to `handler` on the main thread, if the facade still lives.
    AdsSdk::LoadCallback OnMainThread(void (AdsManager::*handler)(Loaded));

    void OnInterstitialLoaded(Loaded result);
    void OnRewardedLoaded(Loaded result);
    void OnAppOpenLoaded(Loaded result);
    void IntersRegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    // The app-open advertisement's events, or the rewarded video's, by the ad's format.
    void RegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void RegisterRewardedHandlers(const std::shared_ptr<FullScreenAd>& ad);
    void HoldBackAppOpenAd(float seconds);
    void OnUserEarnedReward(const AdReward& reward);
    void GiveRewards();
};

}  // namespace jw
