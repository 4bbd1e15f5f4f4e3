/*
 * Fronts the advertising service for the game. Banner views are created once and then shown or
 * hidden, while full-screen ads are loaded, shown and replaced by a newly requested one. Service
 * callbacks are posted to the main thread and reach the facade through a handle, so the ad
 * pointers and flags are changed there alone. Calls into the service run inside Guarded, which
 * turns exceptions into log entries. Opening or closing an interstitial or rewarded ad also blocks
 * the app-open ad for a while.
 */
#include "services/AdsManager.hpp"

#include <fmt/format.h>

#include <chrono>
#include <exception>
#include <functional>

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/MainThreadQueue.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"

namespace jw {

namespace {

AdsSdk& Sdk() {
    return AdsSdk::Current();
}

// The service may call back on any thread: the call waits in the main thread's queue and runs only
// if the facade still lives then. The handle was taken on the main thread, where handles resolve.
void Post(Ref<AdsManager> facade, std::function<void(AdsManager&)> call) {
    // The closure owns the moved call and a copy of the handle, because the service's own callback
    // has returned by the time the queue runs it.
    MainThreadQueue::Main().Post([facade, call = std::move(call)] {
        if (AdsManager* live = facade.Get()) call(*live);
    });
}

// A load can fail without an error object, when no ad came; the text is then empty.
std::string ErrorText(const std::optional<AdError>& error) {
    return error ? error->message : std::string();
}

}  // namespace

// Shared by all instances, so a facade created later does not start the service a second time.
bool AdsManager::isInitialized = false;

void AdsManager::Describe(TypeBuilder<AdsManager>& t) {
    t.Field("BannerPosition", &AdsManager::BannerPosition);
    t.Field("RectBannerPosition", &AdsManager::RectBannerPosition);
    t.Field("BannerID", &AdsManager::BannerID);
    t.Field("RectBannerID", &AdsManager::RectBannerID);
    t.Field("IntersID", &AdsManager::IntersID);
    t.Field("myRewardedID", &AdsManager::myRewardedID);
    t.Field("appOpenID", &AdsManager::appOpenID);
    t.Field("CanShowAppOpenAd", &AdsManager::CanShowAppOpenAd);
    t.Field("rewardType", &AdsManager::rewardType);
    t.Operation("InitializeAds", &AdsManager::InitializeAds);
    t.Operation("ShowBanner", &AdsManager::ShowBanner);
    t.Operation("HideBanner", &AdsManager::HideBanner);
    t.Operation("DestroyBannerTop", &AdsManager::DestroyBannerTop);
    t.Operation("ShowBannerRectangle", &AdsManager::ShowBannerRectangle);
    t.Operation("HideBannerRectangle", &AdsManager::HideBannerRectangle);
    t.Operation("DestroyRectangle", &AdsManager::DestroyRectangle);
    t.Operation("HideAllAds", &AdsManager::HideAllAds);
    t.Operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.Operation("DestroyInterstitial", &AdsManager::DestroyInterstitial);
    t.Operation("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
    t.Operation("IsOpenAppAdAvailable", &AdsManager::IsOpenAppAdAvailable);
    t.Operation("OpenAdInspector", &AdsManager::OpenAdInspector);
    t.Operation("RewardIsAvailable", &AdsManager::RewardIsAvailable);
    t.Operation("ShowRewarded", &AdsManager::ShowRewarded);
}

// Creates the facade on first use, on an object that outlives scene loads. Null when there is no
// current scene to create it in, so callers that may run that early have to check.
AdsManager* AdsManager::Instance() {
    using Single = SingleInstance<AdsManager>;
    // The base class has to be named: a plain Instance() would call this very function again.
    if (AdsManager* live = Single::Instance()) return live;
    Scene* scene = Engine::Main().CurrentScene();
    if (!scene) return nullptr;
    SceneObject* object = scene->CreateObject("AdsManager");
    object->SurviveLoads();
    Single::Instance(object->AddComponent<AdsManager>());
    return Single::Instance();
}

// Runs one step and reports whether it finished. An exception ends the step where it was thrown,
// and changes made before that point stay. It is const so that queries such as RewardIsAvailable
// can use it too.
template <typename F>
bool AdsManager::Guarded(F&& step) const {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        Log::Exception(e.what(), this);
    } catch (...) {
        Log::Exception("unknown exception from the advertising service", this);
    }
    return false;
}

// Wraps a member handler as a load callback. The handle is taken here, on the caller's thread, and
// not inside the callback, which may run on another.
AdsSdk::LoadCallback AdsManager::OnMainThread(void (AdsManager::*handler)(Loaded)) {
    return [self = Ref<AdsManager>(this), handler](std::shared_ptr<FullScreenAd> ad,
                                                   std::optional<AdError> error) {
        // Moving the shared pointer into the queued closure keeps the ad alive until the handler
        // has run.
        Post(self, [handler, ad = std::move(ad), error = std::move(error)](AdsManager& m) {
            (m.*handler)(Loaded{ad, error});
        });
    };
}

// ---- Start-up ----

void AdsManager::InitializeAds() {
    // The flag is raised before the service is called, so a failing start is not repeated by a
    // later call.
    if (isInitialized) return;
    isInitialized = true;
    Guarded([] { Sdk().Initialize([] {}); });
    // The requests run on their own delays and do not wait for Initialize to report back: the
    // app-open ad is requested at once, the banner after 2 s, the rectangle and interstitial after
    // 3 s, the rewarded video after 5 s.
    StartRoutine(RequestBanner(2));
    StartRoutine(RequestRectBanner(3));
    StartRoutine(RequestInterstitial(3));
    StartRoutine(RequestRewardBasedVideo(5));
    LoadAppOpenAd();
}

// ---- Banner and medium rectangle ----

Routine AdsManager::RequestBanner(float time) {
    co_await Wait{time};
    Log::Info("RequestBanner", this);
    Guarded([this] {
        // A position other than Top ends up at the bottom.
        bannerView1 =
            Sdk().CreateBannerView(BannerID, AdFormat::Banner,
                                   BannerPosition == BannerPos::Top ? AdPlacement::Top : AdPlacement::Bottom);
        bannerView1->Load();
        // Hidden straight after loading, so nothing appears until ShowBanner asks for it.
        bannerView1->Hide();
    });
}

Routine AdsManager::RequestRectBanner(float time) {
    co_await Wait{time};
    Log::Info("RequestRectBanner", this);
    Guarded([this] {
        // A position other than TopLeft ends up at the bottom left.
        rectBannerView = Sdk().CreateBannerView(
            RectBannerID, AdFormat::Rectangle,
            RectBannerPosition == RectBannerPos::TopLeft ? AdPlacement::TopLeft : AdPlacement::BottomLeft);
        rectBannerView->Load();
        rectBannerView->Hide();
    });
}

// Without a view, this call only requests one; that view starts hidden and is shown by a later
// call.
void AdsManager::ShowBanner() {
    Guarded([this] {
        if (bannerView1)
            bannerView1->Show();
        else
            StartRoutine(RequestBanner(1));
    });
}

void AdsManager::HideBanner() {
    Guarded([this] {
        if (bannerView1) bannerView1->Hide();
    });
}

void AdsManager::DestroyBannerTop() {
    Guarded([this] {
        if (bannerView1) bannerView1->Destroy();
    });
}

// Works like ShowBanner, with a view of its own, so the two formats can be visible independently.
void AdsManager::ShowBannerRectangle() {
    Guarded([this] {
        if (rectBannerView)
            rectBannerView->Show();
        else
            StartRoutine(RequestRectBanner(1));
    });
}

void AdsManager::HideBannerRectangle() {
    Guarded([this] {
        if (rectBannerView) rectBannerView->Hide();
    });
}

void AdsManager::DestroyRectangle() {
    Guarded([this] {
        if (rectBannerView) rectBannerView->Destroy();
    });
}

// Covers the two banner views; full-screen ads are not touched.
void AdsManager::HideAllAds() {
    HideBanner();
    HideBannerRectangle();
}

// ---- Interstitial ----

Routine AdsManager::RequestInterstitial(float time) {
    co_await Wait{time};
    Log::Info("RequestInterstitial", this);
    Guarded([this] {
        // The old ad is released before the new one is requested, so a failed load leaves the
        // pointer empty rather than on a used ad.
        if (interstitial) {
            interstitial->Destroy();
            interstitial.reset();
        }
        Sdk().LoadFullScreen(AdFormat::Interstitial, IntersID,
                             OnMainThread(&AdsManager::OnInterstitialLoaded));
    });
}

void AdsManager::OnInterstitialLoaded(Loaded result) {
    auto& [ad, error] = result;
    // Either sign counts as failure: no ad, or an error next to one. No retry starts here; the
    // next ShowInterstitial brings a new request.
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error), this);
        return;
    }
    Guarded([&, &ad = ad] {  // a structured binding is captured through a reference of its own
        Log::Info("Interstitial ad loaded with response : " + ad->Response().info, this);
        interstitial = ad;
        IntersRegisterEventHandlers(ad);
    });
}

void AdsManager::IntersRegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad) {
    // The events capture this handle instead of a bare this, since the ad may still report after
    // the facade is gone.
    const Ref<AdsManager> self(this);
    FullScreenAdEvents events;
    events.paid = [self](AdValue v) {
        Post(self, [v](AdsManager& m) {
            Log::Info(fmt::format("Interstitial ad paid {} {}.", v.micros, v.currency), &m);
        });
    };
    events.opened = [self] {
        Post(self, [](AdsManager& m) {
            m.Guarded([&m] {
                Log::Info("interstitial Opened.", &m);
                // Keeps an app-open ad from following right on the interstitial; closing starts a
                // new 5 s block.
                m.HoldBackAppOpenAd(5);
            });
        });
    };
    events.closed = [self] {
        Post(self, [](AdsManager& m) {
            m.Guarded([&m] {
                Log::Info("interstitial closed.", &m);
                m.StartRoutine(m.RequestInterstitial(5));
                m.HoldBackAppOpenAd(5);
            });
        });
    };
    ad->SetEvents(std::move(events));
}

// A new request follows whether or not an ad was shown, so a call that finds none ready still
// prepares the next.
void AdsManager::ShowInterstitial() {
    Guarded([this] {
        if (interstitial && interstitial->CanShow()) interstitial->Show(nullptr);
        StartRoutine(RequestInterstitial(5));
    });
}

void AdsManager::DestroyInterstitial() {
    Guarded([this] {
        if (interstitial) interstitial->Destroy();
    });
}

// ---- App-open advertisement ----

void AdsManager::LoadAppOpenAd() {
    // Unlike the other requests this one has no delay. It runs at start-up and again whenever an
    // app-open ad closes or fails to show.
    Guarded([this] {
        if (appOpenAd) {
            appOpenAd->Destroy();
            appOpenAd.reset();
        }
        Sdk().LoadFullScreen(AdFormat::AppOpen, appOpenID, OnMainThread(&AdsManager::OnAppOpenLoaded));
    });
}

void AdsManager::OnAppOpenLoaded(Loaded result) {
    auto& [ad, error] = result;
    if (!ad || error) {
        Log::Info("app open ad failed to load an ad with error : " + ErrorText(error), this);
        return;
    }
    Guarded([&, &ad = ad] {
        Log::Info("App open ad loaded with response : " + ad->Response().info, this);
        // An ad loaded at 10:00 counts as available until just before 14:00. IsOpenAppAdAvailable
        // is where this limit is read.
        _expireTime = WallClock::Now() + std::chrono::hours(4);
        appOpenAd = ad;
        RegisterEventHandlers(ad);
    });
}

// Rewarded ads are passed on to their own handlers; any other format gets the app-open ones below,
// so interstitials must go through IntersRegisterEventHandlers instead.
void AdsManager::RegisterEventHandlers(const std::shared_ptr<FullScreenAd>& ad) {
    if (ad->Format() == AdFormat::Rewarded) {
        RegisterRewardedHandlers(ad);
        return;
    }
    const Ref<AdsManager> self(this);
    FullScreenAdEvents events;
    events.paid = [self](AdValue v) {
        Post(self, [v](AdsManager& m) {
            Log::Info(fmt::format("App open ad paid {} {}.", v.micros, v.currency), &m);
        });
    };
    events.closed = [self] {
        Post(self, [](AdsManager& m) {
            Log::Info("App open ad full screen content closed.", &m);
            m.LoadAppOpenAd();
        });
    };
    events.failedToShow = [self](AdError e) {
        Post(self, [e](AdsManager& m) {
            Log::Info("App open ad failed to open full screen content with error : " + e.message, &m);
            m.LoadAppOpenAd();
        });
    };
    ad->SetEvents(std::move(events));
}

void AdsManager::ShowAppOpenAd() {
    bool shown = false;
    Guarded([&] {
        if (appOpenAd && appOpenAd->CanShow() && CanShowAppOpenAd) {
            Log::Info("Showing app open ad.", this);
            // Set before Show, so an exception from Show is logged as itself and not also as "not
            // ready".
            shown = true;
            appOpenAd->Show(nullptr);
        }
    });
    if (!shown) Log::Error("App open ad is not ready yet.", this);
}

// Needs a showable ad, an expiry time set by a successful load, and a clock still before it. An
// exception leaves canShow false. The hold-back flag is not part of the answer.
bool AdsManager::IsOpenAppAdAvailable() const {
    bool canShow = false;
    Guarded([&] { canShow = appOpenAd && appOpenAd->CanShow(); });
    return canShow && _expireTime && WallClock::Now() < *_expireTime;
}

Routine AdsManager::WaitBeforeShowingAppOpenAd(float delay) {
    co_await Wait{delay};
    CanShowAppOpenAd = true;
    Log::Info("CanShowAppOpenAd Set to true", this);
}

// Each call starts a wait of its own and cancels none. A rewarded ad opened at 0 s starts a 30 s
// wait; closed at 10 s, it adds one of 5 s. The flag comes back at 15 s, and the first wait sets
// it again at 30 s.
void AdsManager::HoldBackAppOpenAd(float seconds) {
    CanShowAppOpenAd = false;
    StartRoutine(WaitBeforeShowingAppOpenAd(seconds));
}

void AdsManager::OpenAdInspector() {
    Guarded([] { Sdk().OpenInspector([] {}); });
}

// ---- Rewarded video ----

Routine AdsManager::RequestRewardBasedVideo(float time) {
    co_await Wait{time};
    Log::Info("RequestRewardBasedVideo", this);
    Guarded([this] {
        // Same order as for the interstitial: release first, then load, so at most one rewarded ad
        // is held.
        if (rewardedAd) {
            rewardedAd->Destroy();
            rewardedAd.reset();
        }
        Sdk().LoadFullScreen(AdFormat::Rewarded, myRewardedID, OnMainThread(&AdsManager::OnRewardedLoaded));
    });
}

void AdsManager::OnRewardedLoaded(Loaded result) {
    auto& [ad, error] = result;
    // After a failure rewardedAd stays empty and RewardIsAvailable returns false until a later
    // request succeeds.
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error), this);
        return;
    }
    Guarded([&, &ad = ad] {
        Log::Info("Rewarded ad loaded with response : " + ad->Response().info, this);
        rewardedAd = ad;
        RegisterEventHandlers(ad);
    });
}

void AdsManager::RegisterRewardedHandlers(const std::shared_ptr<FullScreenAd>& ad) {
    const Ref<AdsManager> self(this);
    FullScreenAdEvents events;
    events.paid = [self](AdValue v) {
        Post(self, [v](AdsManager& m) {
            Log::Info(fmt::format("Rewarded ad paid {} {}.", v.micros, v.currency), &m);
        });
    };
    events.impression = [self] {
        Post(self, [](AdsManager& m) { Log::Info("Rewarded ad recorded an impression.", &m); });
    };
    events.clicked = [self] { Post(self, [](AdsManager& m) { Log::Info("Rewarded ad was clicked.", &m); }); };
    events.opened = [self] {
        Post(self, [](AdsManager& m) {
            m.Guarded([&m] {
                Log::Info("Rewarded ad full screen content opened.", &m);
                // A longer block than the interstitial's 5 s, as it is started when the video
                // opens and has to span its playing time.
                m.HoldBackAppOpenAd(30);
            });
        });
    };
    events.closed = [self] {
        Post(self, [](AdsManager& m) {
            m.Guarded([&m] {
                Log::Info("Rewarded ad full screen content closed.", &m);
                m.StartRoutine(m.RequestRewardBasedVideo(5));
                m.HoldBackAppOpenAd(5);
            });
        });
    };
    // Only logs: ShowRewarded has already scheduled the next request by itself.
    events.failedToShow = [self](AdError e) {
        Post(self, [e](AdsManager& m) {
            Log::Error("Rewarded ad failed to open full screen content with error : " + e.message, &m);
        });
    };
    ad->SetEvents(std::move(events));
}

// An exception from the service counts as "not available", because canShow keeps its initial
// false.
bool AdsManager::RewardIsAvailable() const {
    if (!rewardedAd) return false;
    bool canShow = false;
    Guarded([&] { canShow = rewardedAd->CanShow(); });
    return canShow;
}

void AdsManager::ShowRewarded(int value) {
    // Stored before the ad is checked, so the code changes even when no video can be shown.
    rewardType = value;
    Guarded([this] {
        if (rewardedAd && rewardedAd->CanShow()) {
            // The reward callback may arrive on another thread, so it goes through the queue like
            // the other events.
            rewardedAd->Show([self = Ref<AdsManager>(this)](AdReward reward) {
                Post(self, [reward](AdsManager& m) { m.OnUserEarnedReward(reward); });
            });
            // The next request waits 10 s after a video was started and 5 s when none was ready;
            // closing the video schedules one as well.
            StartRoutine(RequestRewardBasedVideo(10));
        } else {
            StartRoutine(RequestRewardBasedVideo(5));
        }
    });
}

void AdsManager::OnUserEarnedReward(const AdReward& reward) {
    Log::Info(fmt::format("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount),
              this);
    GiveRewards();
}

// Clears the pending code and gives out nothing itself; the gameplay HUD has granted its benefit
// when it asked for the video.
void AdsManager::GiveRewards() {
    Log::Info("GiveRewards", this);
    rewardType = -1;
}

}  // namespace jw
