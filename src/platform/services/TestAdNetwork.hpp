// TestAdNetwork: the built-in advertising service of the desktop game. Nothing leaves the machine: a
// load completes on the network's own worker thread after a latency and succeeds or fails by its
// options (fill rate, offline); every event and the earned reward are delivered on that thread too, as
// a real service may do. The formats are drawn by TestAdOverlay. Opening a full-screen format tells the
// scene's components that the app was paused (OnPauseChanged), closing it that it was resumed, as a
// phone does when an advertisement takes the screen.
#pragma once

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/AdsSdk.hpp"
#include "platform/services/ServiceWorker.hpp"

namespace jw {

struct TestAdNetworkOptions {
    double loadSeconds = 1;               // "ads.loadSeconds"
    double fillRate = 1;                  // "ads.fillRate", 0..1
    bool offline = false;                 // "ads.offline": every load fails with "no network"
    double rewardedSeconds = 5;           // "ads.rewardedSeconds": the rewarded countdown
    double interstitialCloseSeconds = 3;  // "ads.interstitialCloseSeconds"

    // From the settings; a bad value is refused with a log line naming the key, and the default kept.
    static TestAdNetworkOptions FromSettings();
};

class TestAdNetwork final : public AdsSdk {
  public:
    struct FormatState {
        int requests = 0;  // loads asked for (banner views: views created)
        int loaded = 0;    // loads that succeeded
        int failed = 0;
        int shows = 0;
        bool visible = false;  // banner views: on screen; full-screen formats: showing
    };

    explicit TestAdNetwork(TestAdNetworkOptions options, uint32_t seed = std::random_device{}());
    ~TestAdNetwork() override;

    // ---- AdsSdk ----
    void Initialize(std::function<void()> done) override;
    std::shared_ptr<AdBannerView> CreateBannerView(const std::string& unitId, AdFormat size,
                                                   AdPlacement placement) override;
    void LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback done) override;
    void OpenInspector(std::function<void()> closed) override;
    void SetMediationConsent(bool consent) override { consent_ = consent; }
    bool MediationConsent() const override { return consent_; }

    // ---- For the driver and testers (main thread) ----
    // The next load of this format (any full-screen format when nullopt) fails with `error`.
    void FailNextLoad(std::optional<AdFormat> format, std::string error);
    // Ends the showing full-screen format: watched to the end, or closed early. False when none shows.
    bool FinishShowing();
    bool CloseShowing();
    std::optional<AdFormat> Showing() const;
    FormatState State(AdFormat format) const;
    // One line per format, as the inspector shows them.
    std::string Report() const;
    const TestAdNetworkOptions& Options() const { return options_; }
    bool InspectorOpen() const;
    // Waits (up to `limit`) until the worker has delivered everything; for tests and the driver.
    bool WaitIdle(std::chrono::milliseconds limit) { return worker_.WaitIdle(limit); }

    class Ad;
    class View;
    // Called by the views and ads (main thread).
    void ViewChanged(AdFormat size, AdPlacement placement, bool visible, const std::string& unitId);
    void BeginShowing(const std::shared_ptr<Ad>& ad);
    ServiceWorker& Worker() { return worker_; }
    void Count(AdFormat format, int FormatState::*counter);

  private:
    static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
    // Decided on the worker thread: the error of this load, if it fails.
    std::optional<AdError> Outcome(AdFormat format);

    TestAdNetworkOptions options_;
    std::atomic<bool> consent_{false};
    mutable std::mutex mutex_;  // guards what the worker reads and writes: counts, failures, random
    std::array<FormatState, 5> states_{};
    std::map<int, std::string> failNext_;  // format index (-1: any full-screen) -> error
    std::mt19937 random_;
    std::shared_ptr<Ad> showing_;
    int served_ = 0;
    ServiceWorker worker_;  // last: its thread stops before the rest goes
};

}  // namespace jw
