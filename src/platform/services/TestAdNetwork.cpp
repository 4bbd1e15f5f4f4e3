/*
 * Plays an ad network inside the game: it times loads, decides whether they succeed, counts events
 * per format and draws through TestAdOverlay. A full-screen load waits on the worker, takes its
 * result from Outcome and hands an Ad to the callback; showing it goes through BeginShowing to the
 * overlay, whose ending comes back as events on the worker and a resume on the main thread. A
 * banner View reports its visibility through ViewChanged. Views and ads refer to the network, so
 * it must outlive their use.
 */
#include "platform/services/TestAdNetwork.hpp"

#include <fmt/format.h>

#include <chrono>

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/MainThreadQueue.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/TestAdOverlay.hpp"

namespace jw {

namespace {

// What a phone tells the app when an advertisement takes or gives back the screen. The engine's own
// paused state is left alone: the game keeps running frames under the advertisement.
void TellComponentsPaused(bool paused) {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return;
    // The list is held in a local copy, so components that a handler adds do not disturb the loop.
    const std::vector<Component*> order = scene->OrderedComponents();
    for (Component* c : order)
        if (c->IsRunning()) c->OnPauseChanged(paused);
}

}  // namespace

TestAdNetworkOptions TestAdNetworkOptions::FromSettings() {
    namespace ss = service_settings;
    // A fresh options object supplies each default. A setting outside its limits, such as a fill
    // rate of 1.5, leaves that field as it was.
    TestAdNetworkOptions o;
    o.loadSeconds = ss::Number("ads.loadSeconds", o.loadSeconds, 0, 600);
    o.fillRate = ss::Number("ads.fillRate", o.fillRate, 0, 1);
    o.offline = ss::Flag("ads.offline", o.offline);
    o.rewardedSeconds = ss::Number("ads.rewardedSeconds", o.rewardedSeconds, 0.5, 120);
    o.interstitialCloseSeconds =
        ss::Number("ads.interstitialCloseSeconds", o.interstitialCloseSeconds, 0, 60);
    return o;
}

// ---- Banner views ----

class TestAdNetwork::View final : public AdBannerView {
  public:
    View(TestAdNetwork& net, std::string unit, AdFormat size, AdPlacement placement)
        : net_(net), unit_(std::move(unit)), size_(size), placement_(placement) {}
    void Load() override {
        // The content arrives later; the view shows it once it is there and the view is shown.
        auto self = weak_;
        // Two hops: the wait ends on the worker thread, but the view is changed on the main
        // thread, where the weak pointer is locked. A view that has gone by then is skipped, not
        // kept alive by its pending load.
        net_.Worker().Post(
            [self] {
                MainThreadQueue::Main().Post([self] {
                    if (auto view = self.lock()) view->Loaded();
                });
            },
            net_.Options().loadSeconds);
    }
    void Show() override {
        shown_ = true;
        Update();
    }
    void Hide() override {
        shown_ = false;
        Update();
    }
    void Destroy() override {
        // Never set back to false, so a later Show or a load still under way cannot bring the
        // banner back.
        destroyed_ = true;
        Update();
    }
    // Set by CreateBannerView right after construction, as no shared owner exists inside the
    // constructor. Load copies it, so it must be set first.
    std::weak_ptr<View> weak_;

  private:
    void Loaded() {
        if (net_.Options().offline) return;  // an empty view: nothing to draw
        loaded_ = true;
        net_.Count(size_, &FormatState::loaded);
        Update();
    }
    void Update() {
        const bool visible = shown_ && loaded_ && !destroyed_;
        net_.ViewChanged(size_, placement_, visible, unit_);
    }

    TestAdNetwork& net_;
    std::string unit_;
    AdFormat size_;
    AdPlacement placement_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

// ---- Full-screen advertisements ----

class TestAdNetwork::Ad final : public FullScreenAd, public std::enable_shared_from_this<Ad> {
  public:
    Ad(TestAdNetwork& net, AdFormat format, std::string unit, int serial)
        : net_(net), format_(format), unit_(std::move(unit)), serial_(serial) {}
    AdFormat Format() const override { return format_; }
    // An ad is good for one showing, as shown_ is not reset when it ends.
    bool CanShow() const override { return !shown_ && !destroyed_; }
    void Show(std::function<void(AdReward)> earned) override {
        shown_ = true;
        {
            std::lock_guard lock(mutex_);
            // Stored before the showing begins, so the reward callback is in place when the ad
            // ends.
            earned_ = std::move(earned);
        }
        // shared_from_this needs a shared owner, which make_shared in LoadFullScreen provides. The
        // callback given to the overlay then holds the ad too, so its last events can still be
        // sent if the caller lets go of it.
        net_.BeginShowing(shared_from_this());
    }
    void Destroy() override { destroyed_ = true; }
    void SetEvents(FullScreenAdEvents events) override {
        std::lock_guard lock(mutex_);
        events_ = std::move(events);
    }
    AdResponse Response() const override {
        return {fmt::format("test network, {} #{}, unit {}", AdFormatName(format_), serial_, unit_)};
    }
    const std::string& Unit() const { return unit_; }

    // Worker thread: the moments of a showing advertisement.
    void SendOpened() {
        // Works on a copy taken under the lock, so a callback may call SetEvents without
        // deadlocking.
        const FullScreenAdEvents e = Events();
        if (e.opened) e.opened();
        if (e.impression) e.impression();
        if (e.paid) e.paid(AdValue{0, "XTS"});  // the currency code kept for tests
    }
    void SendEnd(bool watched) {
        const FullScreenAdEvents e = Events();
        std::function<void(AdReward)> earned;
        {
            std::lock_guard lock(mutex_);
            earned = earned_;
        }
        // The reward comes before the closing, so a receiver acting on closed already knows
        // whether it was earned. An ad closed early sends closed alone.
        if (watched && earned) earned(AdReward{"reward", 1});
        if (e.closed) e.closed();
    }

  private:
    FullScreenAdEvents Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

    TestAdNetwork& net_;
    AdFormat format_;
    std::string unit_;
    int serial_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
    mutable std::mutex mutex_;
    FullScreenAdEvents events_;
    std::function<void(AdReward)> earned_;
};

// ---- The network ----

TestAdNetwork::TestAdNetwork(TestAdNetworkOptions options, uint32_t seed)
    : options_(options), random_(seed) {}

TestAdNetwork::~TestAdNetwork() = default;

void TestAdNetwork::Initialize(std::function<void()> done) {
    Log::Info(fmt::format("test ad network: loads take {} s, fill rate {}{}", options_.loadSeconds,
                          options_.fillRate, options_.offline ? ", offline" : ""));
    if (done) worker_.PostNow(std::move(done));
}

std::shared_ptr<AdBannerView> TestAdNetwork::CreateBannerView(const std::string& unitId, AdFormat size,
                                                              AdPlacement placement) {
    // Sizes other than Rectangle are treated as Banner, so views are counted under two formats.
    // The request counts once per view, not at each Load.
    const AdFormat kind = size == AdFormat::Rectangle ? AdFormat::Rectangle : AdFormat::Banner;
    Count(kind, &FormatState::requests);
    auto view = std::make_shared<View>(*this, unitId, kind, placement);
    view->weak_ = view;
    return view;
}

void TestAdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback done) {
    Count(format, &FormatState::requests);
    // The result is decided when the wait is over, so a FailNextLoad made meanwhile can still hit
    // this load. The callback runs on the worker thread with either an ad or an error, and must
    // not be empty, because it is called without a test.
    worker_.Post(
        [this, format, unitId, done = std::move(done)] {
            if (std::optional<AdError> error = Outcome(format)) {
                Count(format, &FormatState::failed);
                done(nullptr, std::move(error));
                return;
            }
            int serial = 0;
            {
                std::lock_guard lock(mutex_);
                serial = ++served_;
            }
            Count(format, &FormatState::loaded);
            done(std::make_shared<Ad>(*this, format, unitId, serial), std::nullopt);
        },
        options_.loadSeconds);
}

std::optional<AdError> TestAdNetwork::Outcome(AdFormat format) {
    std::lock_guard lock(mutex_);
    // An error set for this format goes before one set for any format, whose key is -1, and each
    // is used once. With both set, a rewarded load takes its own error and a second rewarded load
    // takes the general one.
    for (int key : {static_cast<int>(format), -1}) {
        auto it = failNext_.find(key);
        if (it == failNext_.end()) continue;
        AdError error{it->second};
        failNext_.erase(it);
        return error;
    }
    if (options_.offline) return AdError{"no network"};
    // At a rate of 0.25 a draw of 0.3 fails and one of 0.2 fills, and a rate of 0 never fills. The
    // second test makes a rate of 1 fill whatever the draw.
    if (std::uniform_real_distribution<double>(0, 1)(random_) >= options_.fillRate && options_.fillRate < 1)
        return AdError{"no fill"};
    return std::nullopt;
}

void TestAdNetwork::Count(AdFormat format, int FormatState::*counter) {
    std::lock_guard lock(mutex_);
    ++(states_[Index(format)].*counter);
}

void TestAdNetwork::ViewChanged(AdFormat size, AdPlacement placement, bool visible,
                                const std::string& unitId) {
    {
        std::lock_guard lock(mutex_);
        FormatState& state = states_[Index(size)];
        // Counts the change from hidden to visible: for a loaded banner, Show, Show, Hide, Show
        // makes two. The state belongs to the format, so views of the same format share it.
        if (visible && !state.visible) ++state.shows;
        state.visible = visible;
    }
    if (TestAdOverlay* overlay = TestAdOverlay::Get()) overlay->SetBanner(size, placement, visible, unitId);
}

void TestAdNetwork::BeginShowing(const std::shared_ptr<Ad>& ad) {
    TestAdOverlay* overlay = TestAdOverlay::Get();
    if (overlay == nullptr) return;
    if (showing_) overlay->EndShowing(TestAdOverlay::Ending::ClosedEarly);  // one full-screen ad at a time
    Count(ad->Format(), &FormatState::shows);
    showing_ = ad;
    const float seconds = static_cast<float>(
        ad->Format() == AdFormat::Rewarded ? options_.rewardedSeconds : options_.interstitialCloseSeconds);
    overlay->ShowFullScreen(ad->Format(), ad->Unit(), seconds, [this, ad](TestAdOverlay::Ending ending) {
        // A newer ad may already be in showing_, and the end of an older one must not clear it.
        if (showing_ == ad) showing_.reset();
        const bool watched = ending == TestAdOverlay::Ending::Watched;
        worker_.PostNow([ad, watched] {
            ad->SendEnd(watched);
            // The components resume after the earned and closed callbacks have returned.
            MainThreadQueue::Main().Post([] { TellComponentsPaused(false); });
        });
    });
    // The opened event first, then the pause, in the order a phone reports them.
    worker_.PostNow([ad] {
        ad->SendOpened();
        MainThreadQueue::Main().Post([] { TellComponentsPaused(true); });
    });
}

bool TestAdNetwork::FinishShowing() {
    TestAdOverlay* overlay = TestAdOverlay::Get();
    // Ending as watched is what earns the reward; CloseShowing ends the same ad without it.
    return showing_ && overlay != nullptr && overlay->EndShowing(TestAdOverlay::Ending::Watched);
}

bool TestAdNetwork::CloseShowing() {
    TestAdOverlay* overlay = TestAdOverlay::Get();
    return showing_ && overlay != nullptr && overlay->EndShowing(TestAdOverlay::Ending::ClosedEarly);
}

std::optional<AdFormat> TestAdNetwork::Showing() const {
    if (showing_) return showing_->Format();
    return std::nullopt;
}

void TestAdNetwork::FailNextLoad(std::optional<AdFormat> format, std::string error) {
    std::lock_guard lock(mutex_);
    // A second error for the same key replaces the first, so errors do not pile up.
    failNext_[format ? static_cast<int>(*format) : -1] = std::move(error);
}

TestAdNetwork::FormatState TestAdNetwork::State(AdFormat format) const {
    std::lock_guard lock(mutex_);
    FormatState state = states_[Index(format)];
    // ViewChanged stores the visibility of banners and rectangles; for the full-screen formats it
    // is worked out from the ad being shown.
    if (format != AdFormat::Banner && format != AdFormat::Rectangle)
        state.visible = showing_ && showing_->Format() == format;
    return state;
}

std::string TestAdNetwork::Report() const {
    std::string out;
    for (AdFormat f : {AdFormat::Banner, AdFormat::Rectangle, AdFormat::Interstitial, AdFormat::Rewarded,
                       AdFormat::AppOpen}) {
        const FormatState s = State(f);
        out += fmt::format("{:<13} requests {:>3}   loaded {:>3}   failed {:>3}   shows {:>3}   {}\n",
                           AdFormatName(f), s.requests, s.loaded, s.failed, s.shows,
                           s.visible ? "ON SCREEN" : "");
    }
    out += fmt::format("\nloads take {} s, fill rate {}{}\nmediation consent: {}", options_.loadSeconds,
                       options_.fillRate, options_.offline ? ", offline" : "", consent_ ? "yes" : "no");
    return out;
}

void TestAdNetwork::OpenInspector(std::function<void()> closed) {
    TestAdOverlay* overlay = TestAdOverlay::Get();
    if (overlay == nullptr) return;
    // The report is passed as finished text, so loads that end later do not change it. The closed
    // callback runs on the worker thread.
    overlay->ShowInspector(Report(), [this, closed = std::move(closed)] {
        if (closed) worker_.PostNow(closed);
    });
}

bool TestAdNetwork::InspectorOpen() const {
    TestAdOverlay* overlay = TestAdOverlay::Get();
    return overlay != nullptr && overlay->InspectorOpen();
}

}  // namespace jw
