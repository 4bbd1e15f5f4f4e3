// AdsSdk: the advertising service the game's facade talks to. Five formats: the banner and the medium
// rectangle are views that load and then stay until destroyed; the interstitial, the rewarded video and
// the app-open advertisement are full-screen ads that load, show once and report their moments through
// events.
//
// NOTE: every callback (load results, ad events, the earned reward) may arrive on any thread, as a real
// service delivers them. Receivers hand them to the main thread through MainThreadQueue before they
// touch game state.
//
// The game installs one service for the run (the built-in test network on the desktop, a scripted
// double in tests). With none installed, Current() answers an inert service whose loads never finish.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace jw {

enum class AdFormat { Banner, Rectangle, Interstitial, Rewarded, AppOpen };
const char* AdFormatName(AdFormat format);

// Where a banner view sits: an edge for the full-width banner, a corner for the medium rectangle.
enum class AdPlacement { Top, Bottom, TopLeft, BottomLeft };

// The text forms that the facade appends to its log lines.
struct AdError {
    std::string message;
};
struct AdResponse {
    std::string info;
};
// A paid event: the value in millionths of the currency unit, as services report it.
struct AdValue {
    int64_t micros = 0;
    std::string currency;
};
struct AdReward {
    std::string type;
    double amount = 0;
};

// A banner or medium-rectangle view. Load() fetches its content; Show and Hide only change visibility.
class AdBannerView {
  public:
    virtual ~AdBannerView() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

struct FullScreenAdEvents {
    std::function<void(AdValue)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(AdError)> failedToShow;
};

// A loaded interstitial, rewarded video or app-open advertisement.
class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat Format() const = 0;
    virtual bool CanShow() const = 0;
    // `earned` is called once the viewer has watched a rewarded video to its end; null for the others.
    virtual void Show(std::function<void(AdReward)> earned) = 0;
    virtual void Destroy() = 0;
    virtual void SetEvents(FullScreenAdEvents events) = 0;
    virtual AdResponse Response() const = 0;
};

class AdsSdk {
  public:
    // Either an ad or an error, never both.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    virtual ~AdsSdk() = default;

    virtual void Initialize(std::function<void()> done) = 0;
    // A banner view (Banner: full-width adaptive strip; Rectangle: 300 by 250), not loaded yet.
    virtual std::shared_ptr<AdBannerView> CreateBannerView(const std::string& unitId, AdFormat size,
                                                           AdPlacement placement) = 0;
    // Loads an interstitial, rewarded video or app-open advertisement for an ad unit.
    virtual void LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback done) = 0;
    // The debug panel listing each format's state.
    virtual void OpenInspector(std::function<void()> closed) = 0;
    // The mediation partner's has-user-consent flag.
    virtual void SetMediationConsent(bool consent) = 0;
    virtual bool MediationConsent() const = 0;

    static AdsSdk& Current();
    // Not owned; null puts the inert service back. Main thread only, between frames.
    static void SetCurrent(AdsSdk* sdk);
};

}  // namespace jw
