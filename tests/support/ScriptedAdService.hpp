// ScriptedAdService: the advertising service for tests. Constructing one installs it (and starts a fresh
// run of the facade: AdsManager::isInitialized goes back to false); destroying it puts the previous
// service back. Loads answer at once, on the calling thread, with success unless a test said otherwise;
// the facade still hands every answer to the main thread, so it lands at the end of the next frame.
//
//     ScriptedAdService ads;
//     ads.MakeRewardAvailable();   // the facade loads a rewarded video that can be shown
//     Step(2);                     // ...the load's answer reaches the facade
//     EXPECT_TRUE(AdsManager::Instance()->RewardIsAvailable());
//     AdsManager::Instance()->ShowRewarded(1);
//     ads.FinishShowing();         // watched to the end: reward, then close (CloseShowing(): no reward)
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdsSdk.hpp"

namespace jw::test {

class ScriptedAdService final : public AdsSdk {
  public:
    ScriptedAdService();
    ~ScriptedAdService() override;
    ScriptedAdService(const ScriptedAdService&) = delete;
    ScriptedAdService& operator=(const ScriptedAdService&) = delete;

    // ---- What the test scripts ----
    // Whether loaded videos of this format can be shown (true by default). Affects held ones too.
    void SetCanShow(AdFormat format, bool canShow);
    // Rewarded videos can be shown, and the facade loads one now (answered at the next frames).
    void MakeRewardAvailable();
    // Rewarded videos cannot be shown: RewardIsAvailable() answers false for the held one and later ones.
    void MakeRewardUnavailable() { SetCanShow(AdFormat::Rewarded, false); }
    // The next load of this format (any full-screen format when nullopt) fails with `error`.
    void FailNextLoad(std::optional<AdFormat> format = std::nullopt, std::string error = "no fill");
    // Holds load answers until ReleaseLoads() (to test a load still running).
    void HoldLoads(bool hold) { holdLoads_ = hold; }
    void ReleaseLoads();
    // The next call to the named operation throws: "Initialize", "CreateBannerView", "LoadFullScreen",
    // "CanShow", "Show", "Load", "ShowView", "HideView", "OpenInspector".
    void ThrowOnNext(std::string operation);

    // The full-screen ad on screen: watched to its end (rewarded: earned reward, then closed), closed
    // early (closed only), or failed to show. Each returns false when nothing is showing.
    bool FinishShowing();
    bool CloseShowing();
    // Sends the showing ad's paid, impression and clicked events.
    bool SendAdEvents(int64_t paidMicros, const std::string& currency);

    // ---- What the test reads ----
    int Loads(AdFormat format) const { return loads_[Index(format)]; }
    int Shows(AdFormat format) const { return shows_[Index(format)]; }
    std::optional<AdFormat> Showing() const;
    bool BannerVisible(AdFormat format) const;  // Banner or Rectangle: the last view created
    std::optional<AdPlacement> BannerPlacement(AdFormat format) const;
    std::vector<std::string> UnitIds(AdFormat format) const { return unitIds_[Index(format)]; }
    int Views(AdFormat format) const { return views_[Index(format)]; }
    bool Initialized() const { return initialized_; }
    int InspectorOpens() const { return inspectorOpens_; }

    // ---- AdsSdk ----
    void Initialize(std::function<void()> done) override;
    std::shared_ptr<AdBannerView> CreateBannerView(const std::string& unitId, AdFormat size,
                                                   AdPlacement placement) override;
    void LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback done) override;
    void OpenInspector(std::function<void()> closed) override;
    void SetMediationConsent(bool consent) override { consent_ = consent; }
    bool MediationConsent() const override { return consent_; }

    class View;
    class Ad;
    // Throws if the test asked for it (used by View and Ad as well).
    void MaybeThrow(const std::string& operation);
    bool CanShowFormat(AdFormat format) const { return canShow_[Index(format)]; }
    void MarkShowing(Ad* ad);

  private:
    static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
    void Answer(AdFormat format, LoadCallback done);
    Ad* ShowingAd() const;

    AdsSdk* previous_ = nullptr;
    std::array<int, 5> loads_{};
    std::array<int, 5> shows_{};
    std::array<int, 5> views_{};
    std::array<bool, 5> canShow_{true, true, true, true, true};
    std::array<std::vector<std::string>, 5> unitIds_;
    std::map<int, std::string> failNext_;  // format index (-1: any) -> error
    std::vector<std::pair<AdFormat, LoadCallback>> held_;
    bool holdLoads_ = false;
    std::map<std::string, int> throwNext_;
    std::array<std::weak_ptr<View>, 2> lastViews_;
    std::weak_ptr<Ad> showing_;
    std::vector<std::shared_ptr<Ad>> everyAd_;
    bool initialized_ = false;
    bool consent_ = false;
    int inspectorOpens_ = 0;
    int served_ = 0;
};

}  // namespace jw::test
