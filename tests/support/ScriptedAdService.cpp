/*
 * Plays the advertising SDK for a test, synchronously and without a network. A load is counted and
 * then either held or answered with an ad or a scripted failure. Showing an ad records it as the
 * one on screen, and the test ends it by hand, which fires the reward and close callbacks. Views
 * and ads call back into the service that made them for scripted exceptions, so it must outlive
 * them.
 */
#include "support/ScriptedAdService.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "services/AdsManager.hpp"

namespace jw::test {

class ScriptedAdService::View final : public AdBannerView {
  public:
    View(ScriptedAdService& owner, AdPlacement placement) : owner_(owner), placement_(placement) {}
    void Load() override { owner_.MaybeThrow("Load"); }
    void Show() override {
        owner_.MaybeThrow("ShowView");
        if (!destroyed_) visible_ = true;
    }
    void Hide() override {
        owner_.MaybeThrow("HideView");
        visible_ = false;
    }
    void Destroy() override {
        destroyed_ = true;
        visible_ = false;
    }
    bool Visible() const { return visible_; }
    AdPlacement Placement() const { return placement_; }

  private:
    ScriptedAdService& owner_;
    AdPlacement placement_;
    bool visible_ = false;
    bool destroyed_ = false;
};

class ScriptedAdService::Ad final : public FullScreenAd {
  public:
    Ad(ScriptedAdService& owner, AdFormat format, int serial)
        : owner_(owner), format_(format), serial_(serial) {}
    AdFormat Format() const override { return format_; }
    bool CanShow() const override {
        owner_.MaybeThrow("CanShow");
        // An ad can be shown once; the format switch is read at each call, so changing it affects
        // ads already loaded.
        return !destroyed_ && !shown_ && owner_.CanShowFormat(format_);
    }
    void Show(std::function<void(AdReward)> earned) override {
        // Throws before anything changes, so a scripted failure leaves the ad unshown and
        // uncounted.
        owner_.MaybeThrow("Show");
        shown_ = true;
        earned_ = std::move(earned);
        // Marked before the event goes out, so an opened handler that asks the service already
        // finds this ad showing.
        owner_.MarkShowing(this);
        if (events_.opened) events_.opened();
    }
    void Destroy() override { destroyed_ = true; }
    void SetEvents(FullScreenAdEvents events) override { events_ = std::move(events); }
    AdResponse Response() const override {
        return {fmt::format("scripted {} #{}", AdFormatName(format_), serial_)};
    }

    void End(bool watched) {
        if (watched && earned_) earned_(AdReward{"reward", 1});
        if (events_.closed) events_.closed();
    }
    const FullScreenAdEvents& Events() const { return events_; }

  private:
    ScriptedAdService& owner_;
    AdFormat format_;
    int serial_;
    bool destroyed_ = false;
    bool shown_ = false;
    std::function<void(AdReward)> earned_;
    FullScreenAdEvents events_;
};

// The previous service is taken before this one replaces it. Nested services must go in reverse
// order of creation, or a destroyed one could be put back as current.
ScriptedAdService::ScriptedAdService() : previous_(&AdsSdk::Current()) {
    AdsSdk::SetCurrent(this);
    AdsManager::isInitialized = false;
}

ScriptedAdService::~ScriptedAdService() {
    AdsSdk::SetCurrent(previous_);
}

void ScriptedAdService::SetCanShow(AdFormat format, bool canShow) {
    canShow_[Index(format)] = canShow;
}

void ScriptedAdService::MakeRewardAvailable() {
    SetCanShow(AdFormat::Rewarded, true);
    AdsManager* facade = AdsManager::Instance();
    if (facade != nullptr && !facade->RewardIsAvailable())
        facade->StartRoutine(facade->RequestRewardBasedVideo(0));
}

void ScriptedAdService::FailNextLoad(std::optional<AdFormat> format, std::string error) {
    // One failure per key: a second call for the same format before a load replaces the error,
    // where ThrowOnNext adds up.
    failNext_[format ? static_cast<int>(*format) : -1] = std::move(error);
}

void ScriptedAdService::ReleaseLoads() {
    // Moved out first, because a callback may start another load; while holding is still on, that
    // one waits in held_ for the next release.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [format, done] : held) Answer(format, std::move(done));
}

void ScriptedAdService::ThrowOnNext(std::string operation) {
    ++throwNext_[std::move(operation)];
}

void ScriptedAdService::MaybeThrow(const std::string& operation) {
    auto it = throwNext_.find(operation);
    if (it == throwNext_.end() || it->second == 0) return;
    --it->second;
    throw std::runtime_error("scripted failure in " + operation);
}

void ScriptedAdService::MarkShowing(Ad* ad) {
    ++shows_[Index(ad->Format())];
    for (const auto& held : everyAd_)
        if (held.get() == ad) showing_ = held;
}

ScriptedAdService::Ad* ScriptedAdService::ShowingAd() const {
    // The pointer outlives this temporary lock because everyAd_ keeps each ad for the service's
    // life.
    return showing_.lock().get();
}

bool ScriptedAdService::FinishShowing() {
    auto ad = showing_.lock();
    if (!ad) return false;
    // Cleared before the callbacks run, so an ad shown from the close handler becomes the showing
    // one and is not wiped afterwards.
    showing_.reset();
    ad->End(true);
    return true;
}

bool ScriptedAdService::CloseShowing() {
    auto ad = showing_.lock();
    if (!ad) return false;
    showing_.reset();
    ad->End(false);
    return true;
}

bool ScriptedAdService::SendAdEvents(int64_t paidMicros, const std::string& currency) {
    Ad* ad = ShowingAd();
    if (ad == nullptr) return false;
    const FullScreenAdEvents& e = ad->Events();
    if (e.paid) e.paid(AdValue{paidMicros, currency});
    if (e.impression) e.impression();
    if (e.clicked) e.clicked();
    return true;
}

std::optional<AdFormat> ScriptedAdService::Showing() const {
    if (Ad* ad = ShowingAd()) return ad->Format();
    return std::nullopt;
}

bool ScriptedAdService::BannerVisible(AdFormat format) const {
    // Slot 0 is the banner, slot 1 any other size. The service does not own views, so one its user
    // has dropped counts as not visible.
    auto view = lastViews_[format == AdFormat::Banner ? 0 : 1].lock();
    return view && view->Visible();
}

std::optional<AdPlacement> ScriptedAdService::BannerPlacement(AdFormat format) const {
    auto view = lastViews_[format == AdFormat::Banner ? 0 : 1].lock();
    if (!view) return std::nullopt;
    return view->Placement();
}

void ScriptedAdService::Initialize(std::function<void()> done) {
    MaybeThrow("Initialize");
    initialized_ = true;
    if (done) done();
}

std::shared_ptr<AdBannerView> ScriptedAdService::CreateBannerView(const std::string& unitId, AdFormat size,
                                                                  AdPlacement placement) {
    MaybeThrow("CreateBannerView");
    ++views_[Index(size)];
    unitIds_[Index(size)].push_back(unitId);
    auto view = std::make_shared<View>(*this, placement);
    lastViews_[size == AdFormat::Banner ? 0 : 1] = view;
    return view;
}

void ScriptedAdService::LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback done) {
    MaybeThrow("LoadFullScreen");
    ++loads_[Index(format)];
    unitIds_[Index(format)].push_back(unitId);
    // A failure is chosen when the load is answered, so one scripted while it is held still
    // applies.
    if (holdLoads_) {
        held_.emplace_back(format, std::move(done));
        return;
    }
    Answer(format, std::move(done));
}

void ScriptedAdService::Answer(AdFormat format, LoadCallback done) {
    // A failure meant for this format goes before one for any format, and a load uses up just one;
    // with both set, two loads fail.
    for (int key : {static_cast<int>(format), -1}) {
        auto it = failNext_.find(key);
        if (it == failNext_.end()) continue;
        // The error is copied and its entry erased before the callback, so a retry started inside
        // it does not meet the same failure.
        AdError error{it->second};
        failNext_.erase(it);
        done(nullptr, error);
        return;
    }
    auto ad = std::make_shared<Ad>(*this, format, ++served_);
    everyAd_.push_back(ad);
    done(ad, std::nullopt);
}

void ScriptedAdService::OpenInspector(std::function<void()> closed) {
    MaybeThrow("OpenInspector");
    ++inspectorOpens_;
    if (closed) closed();
}

}  // namespace jw::test
