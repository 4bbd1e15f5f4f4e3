// The advertising facade over the scripted service: start-up loads and their timings, banners, the
// interstitial and app-open hold-back, rewarded videos and their codes, failures and exceptions, and the
// single facade across scene loads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/scene/MainThreadQueue.hpp"
#include "platform/services/WallClock.hpp"
#include "services/AdsManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/ScriptedAdService.hpp"

namespace jw::test {
namespace {

// Each test gets its own scripted service and a scene with one object, loaded before the facade is
// asked for. Game time moves through Step and StepSeconds and the wall clock through
// WallClock::Advance, so the long waits cost no real time.
class AdsManagerTest : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        // The wall clock is shared by the tests and one of them moves it by hours, so it is reset
        // on the way in and out.
        WallClock::Reset();
        LoadText(R"({"objects":[{"name":"Ground"}]})");
        ads = AdsManager::Instance();
        ASSERT_NE(ads, nullptr);
    }
    void TearDown() override {
        WallClock::Reset();
        EngineFixture::TearDown();
    }
    // Starts the facade and lets every start-up load answer (the rewarded one comes at 5 s).
    void StartAll() {
        ads->InitializeAds();
        StepSeconds(5.2);
    }
    static int Info(std::string_view text) { return LogCount(LogLevel::Info, text); }

    ScriptedAdService service;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, StartUpRequestsEachFormatAfterItsDelayAndOnlyOnce) {
    // Seconds after start-up, and how many of the four request lines have been logged by then.
    const char* lines[] = {"RequestBanner", "RequestRectBanner", "RequestInterstitial",
                           "RequestRewardBasedVideo"};
    struct Case {
        double at;
        int logged[4];
    };
    // The rows sit 0.1 s before and after each due time: 2 s for the banner, 3 s for the rectangle
    // and the interstitial, 5 s for the rewarded video.
    const Case cases[] = {
        {1.9, {0, 0, 0, 0}}, {2.1, {1, 0, 0, 0}}, {2.9, {1, 0, 0, 0}},
        {3.1, {1, 1, 1, 0}}, {4.9, {1, 1, 1, 0}}, {5.1, {1, 1, 1, 1}},
    };
    ads->InitializeAds();
    EXPECT_TRUE(AdsManager::isInitialized);
    Step(1);
    EXPECT_EQ(Info("App open ad loaded with response : scripted appOpen"), 1) << "loaded at once";
    // The Step above already used one frame of 1/60 s. Starting from it keeps the later steps on
    // the times in the table.
    double now = 1.0 / 60;
    for (const Case& c : cases) {
        StepSeconds(c.at - now);
        now = c.at;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Info(lines[i]), c.logged[i]) << lines[i] << " at " << c.at << " s";
    }
    ads->InitializeAds();
    StepSeconds(6);
    EXPECT_EQ(service.Loads(AdFormat::Interstitial), 1) << "a second start-up starts no loads";
    EXPECT_EQ(service.Loads(AdFormat::AppOpen), 1);
    EXPECT_EQ(service.Views(AdFormat::Banner), 1);
    EXPECT_TRUE(ads->RewardIsAvailable());
}

TEST_F(AdsManagerTest, BannerAndRectangleSitWhereTheirPositionsSayAndShowOnlyWhenAsked) {
    struct Case {
        BannerPos edge;
        RectBannerPos corner;
        AdPlacement bannerAt;
        AdPlacement rectAt;
    };
    const Case cases[] = {
        {BannerPos::Top, RectBannerPos::TopLeft, AdPlacement::Top, AdPlacement::TopLeft},
        {BannerPos::Bottom, RectBannerPos::BottomLeft, AdPlacement::Bottom, AdPlacement::BottomLeft},
    };
    for (const Case& c : cases) {
        // Placement is fixed when a view is made. The positions are therefore set before the views
        // are dropped, and the next show calls make new ones from them.
        ads->BannerPosition = c.edge;
        ads->RectBannerPosition = c.corner;
        ads->bannerView1.reset();
        ads->rectBannerView.reset();
        ads->ShowBanner();  // nothing yet: requests one after 1 s, hidden after loading
        ads->ShowBannerRectangle();
        StepSeconds(1.1);
        EXPECT_EQ(service.BannerPlacement(AdFormat::Banner), c.bannerAt);
        EXPECT_EQ(service.BannerPlacement(AdFormat::Rectangle), c.rectAt);
        EXPECT_FALSE(service.BannerVisible(AdFormat::Banner));
        ads->ShowBanner();
        ads->ShowBannerRectangle();
        EXPECT_TRUE(service.BannerVisible(AdFormat::Banner));
        EXPECT_TRUE(service.BannerVisible(AdFormat::Rectangle));
        ads->HideAllAds();
        EXPECT_FALSE(service.BannerVisible(AdFormat::Banner));
        EXPECT_FALSE(service.BannerVisible(AdFormat::Rectangle));
    }
}

TEST_F(AdsManagerTest, HidingBeforeAnyRequestDoesNothingAndAnEarlyShowRequestsASecondBanner) {
    const uint64_t before = Log::Next();
    ads->HideBanner();
    ads->HideBannerRectangle();
    EXPECT_TRUE(Log::Since(before).empty());
    ads->InitializeAds();
    ads->ShowBanner();  // within the first 2 s: a second request after 1 s
    StepSeconds(2.1);
    EXPECT_EQ(service.Views(AdFormat::Banner), 2);
    EXPECT_FALSE(service.BannerVisible(AdFormat::Banner)) << "hidden until the next ShowBanner";
}

TEST_F(AdsManagerTest, InterstitialReloadsAfterEveryShowRequestAndClose) {
    ads->ShowInterstitial();  // nothing loaded: shows nothing, reloads 5 s later
    StepSeconds(4.9);
    EXPECT_EQ(Info("RequestInterstitial"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Info("RequestInterstitial"), 1);
    EXPECT_EQ(service.Shows(AdFormat::Interstitial), 0);
    Step(1);
    ASSERT_NE(ads->interstitial, nullptr);
    ads->ShowInterstitial();
    Step(1);
    EXPECT_EQ(service.Showing(), AdFormat::Interstitial);
    EXPECT_EQ(Info("interstitial Opened."), 1);
    service.CloseShowing();
    Step(1);
    EXPECT_EQ(Info("interstitial closed."), 1);
    // The waits after the show and after the close both began within the last two frames, so 5.1 s
    // covers them. With the request from the first part that makes 3.
    StepSeconds(5.1);
    EXPECT_EQ(Info("RequestInterstitial"), 3) << "one after the show request, one after the close";
}

// The hold-back of the app-open advertisement: {seconds, expected flag}, for a full-screen format
// opened at 0 s and closed at `closeAt`.
struct HoldBackCase {
    AdFormat format;
    double closeAt;
    // Times must rise, because the test steps by the difference between neighbours. The first
    // entry at or past closeAt makes the test close the advertisement before it reads the flag.
    std::vector<std::pair<double, bool>> flag;
};

class AdsHoldBackTest : public AdsManagerTest, public ::testing::WithParamInterface<HoldBackCase> {};

TEST_P(AdsHoldBackTest, AppOpenIsHeldBackAroundOtherFullScreenFormats) {
    const HoldBackCase& c = GetParam();
    StartAll();
    if (c.format == AdFormat::Interstitial)
        ads->ShowInterstitial();
    else
        ads->ShowRewarded(0);
    Step(1);  // the opened event reaches the facade
    double now = 0;
    bool closed = false;
    for (const auto& [at, expected] : c.flag) {
        // For the interstitial, the entry at 20.1 first steps from 5.2 to 20, closes, and then
        // steps the last 0.1 s. The single frames spent on events are not added to now, so game
        // time runs up to two frames ahead of it, which the margins in the table absorb.
        if (!closed && at >= c.closeAt) {
            StepSeconds(c.closeAt - now);
            now = c.closeAt;
            service.CloseShowing();
            Step(1);
            closed = true;
        }
        StepSeconds(at - now);
        now = at;
        EXPECT_EQ(ads->CanShowAppOpenAd, expected) << AdFormatName(c.format) << " at " << at << " s";
    }
}

// Opening clears the flag and closing clears it again. The interstitial gives it back 5 s after
// opening and, closed at 20 s, 5 s later at 25; the rewarded video holds it for 30 s after opening
// and, closed at 40 s, until 45. The last argument names each test after its format.
INSTANTIATE_TEST_SUITE_P(
    Formats, AdsHoldBackTest,
    ::testing::Values(
        HoldBackCase{AdFormat::Interstitial, 20, {{1, false}, {5.2, true}, {20.1, false}, {25.2, true}}},
        HoldBackCase{
            AdFormat::Rewarded, 40, {{1, false}, {29.8, false}, {30.2, true}, {40.1, false}, {45.2, true}}}),
    [](const auto& info) { return std::string(AdFormatName(info.param.format)); });

TEST_F(AdsManagerTest, ATimeScaleOfZeroHoldsTheWaits) {
    StartAll();
    ads->ShowInterstitial();
    Step(1);
    Clock::Main().TimeScale(0);
    // Sixty seconds of frames are far more than the 5 s the flag and the reload wait for, so with
    // the scale at 0 neither may move. The one request counted is from start-up.
    StepSeconds(60);
    EXPECT_FALSE(ads->CanShowAppOpenAd);
    EXPECT_EQ(Info("RequestInterstitial"), 1) << "the reload waits too";
    Clock::Main().TimeScale(1);
    StepSeconds(5.1);
    EXPECT_TRUE(ads->CanShowAppOpenAd);
}

TEST_F(AdsManagerTest, AppOpenExpiresAfterFourHoursYetStillShows) {
    StartAll();
    EXPECT_TRUE(ads->IsOpenAppAdAvailable());
    WallClock::Advance(std::chrono::hours(4) - std::chrono::minutes(1));
    EXPECT_TRUE(ads->IsOpenAppAdAvailable());
    // 3 h 59 min was still within the limit; two more minutes make 4 h 1 min. ShowAppOpenAd is not
    // held back by the expiry, so the old advertisement still comes up.
    WallClock::Advance(std::chrono::minutes(2));
    EXPECT_FALSE(ads->IsOpenAppAdAvailable());
    ads->ShowAppOpenAd();
    EXPECT_EQ(Info("Showing app open ad."), 1);
    EXPECT_EQ(service.Showing(), AdFormat::AppOpen);
    service.CloseShowing();
    Step(1);
    EXPECT_EQ(Info("App open ad full screen content closed."), 1);
    Step(1);
    EXPECT_EQ(service.Loads(AdFormat::AppOpen), 2) << "reloaded after the close";
    EXPECT_TRUE(ads->IsOpenAppAdAvailable()) << "fresh ad, fresh expiry";
    EXPECT_TRUE(ads->CanShowAppOpenAd) << "app-open events leave the flag alone";
}

TEST_F(AdsManagerTest, AFailedAppOpenLoadLeavesNoneForTheRestOfTheRun) {
    // Only this one load is made to fail, so a repeated request would have succeeded. The count of
    // 1 at the end shows that ShowAppOpenAd logs an error and asks for nothing.
    service.FailNextLoad(AdFormat::AppOpen, "no network");
    StartAll();
    EXPECT_EQ(Info("app open ad failed to load an ad with error : no network"), 1);
    for (int i = 0; i < 3; ++i) {
        ads->ShowAppOpenAd();
        StepSeconds(10);
    }
    EXPECT_EQ(LogCount(LogLevel::Error, "App open ad is not ready yet."), 3);
    EXPECT_EQ(service.Loads(AdFormat::AppOpen), 1);
}

TEST_F(AdsManagerTest, EveryRewardCodeIsRecordedAndClearedOnlyByAWatchedVideo) {
    struct Case {
        int code;
        bool watched;
        int rewardTypeAfter;
        int giveRewards;
    };
    const Case cases[] = {{0, true, -1, 1}, {1, true, -1, 1}, {2, true, -1, 1},
                          {0, false, 0, 0}, {1, false, 1, 0}, {2, false, 2, 0}};
    StartAll();
    for (const Case& c : cases) {
        Log::ClearRing();
        // From the second case on, this depends on the reloads at the end of the case before it,
        // so the 10.2 s step there must stay long enough to bring a new video.
        ASSERT_TRUE(ads->RewardIsAvailable()) << c.code;
        ads->ShowRewarded(c.code);
        EXPECT_EQ(ads->rewardType, c.code);
        EXPECT_FALSE(ads->RewardIsAvailable()) << "the held video is on screen";
        Step(1);
        if (c.watched)
            service.FinishShowing();
        else
            service.CloseShowing();
        Step(1);
        // A watched video resets the code to -1; one closed early leaves it standing, so code 2
        // still reads 2.
        EXPECT_EQ(ads->rewardType, c.rewardTypeAfter) << c.code;
        EXPECT_EQ(Info("GiveRewards"), c.giveRewards) << c.code;
        EXPECT_EQ(Info("Rewarded ad rewarded the user. Type: reward, amount: 1."), c.giveRewards);
        EXPECT_EQ(Info("Rewarded ad full screen content closed."), 1);
        StepSeconds(10.2);  // the reloads after the close and after the show request
        EXPECT_EQ(Info("RequestRewardBasedVideo"), 2) << c.code;
    }
}

TEST_F(AdsManagerTest, ShowRewardedWithoutAVideoRecordsTheCodeAndLoadsAgainAfterFiveSeconds) {
    service.FailNextLoad(AdFormat::Rewarded, "no fill");
    StartAll();
    EXPECT_EQ(LogCount(LogLevel::Error, "Rewarded ad failed to load an ad with error : no fill"), 1);
    EXPECT_FALSE(ads->RewardIsAvailable());
    StepSeconds(30);
    EXPECT_FALSE(ads->RewardIsAvailable()) << "no timed retry";
    Log::ClearRing();
    // With no video held, the call still records the code and starts the 5 s wait for a load. The
    // steps of 4.9 s and 0.2 s bracket that moment.
    ads->ShowRewarded(2);
    EXPECT_EQ(ads->rewardType, 2);
    EXPECT_EQ(service.Shows(AdFormat::Rewarded), 0);
    StepSeconds(4.9);
    EXPECT_EQ(Info("RequestRewardBasedVideo"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(Info("RequestRewardBasedVideo"), 1);
    Step(1);
    EXPECT_TRUE(ads->RewardIsAvailable()) << "a later load succeeds";
}

TEST_F(AdsManagerTest, AServiceExceptionIsLoggedWithTheFacadeAndTheOperationEnds) {
    StartAll();
    struct Case {
        const char* operation;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"CanShow", [this] { EXPECT_FALSE(ads->RewardIsAvailable()); }},
        {"Show", [this] { ads->ShowRewarded(1); }},
        {"ShowView", [this] { ads->ShowBanner(); }},
        {"OpenInspector", [this] { ads->OpenAdInspector(); }},
    };
    for (const Case& c : cases) {
        Log::ClearRing();
        service.ThrowOnNext(c.operation);
        c.call();
        // The ring was cleared just before, so this holds what the call itself logged. The
        // exception being the last line shows that the operation logged nothing after it.
        const auto lines = Log::Since(0);
        ASSERT_FALSE(lines.empty()) << c.operation;
        EXPECT_EQ(lines.back().level, LogLevel::Exception) << c.operation;
        EXPECT_EQ(lines.back().text, std::string("scripted failure in ") + c.operation);
        EXPECT_NE(lines.back().context.find("AdsManager"), std::string::npos);
        Step(1);
    }
    EXPECT_EQ(service.Shows(AdFormat::Rewarded), 0) << "the failed show ended there";
    EXPECT_TRUE(ads->RewardIsAvailable()) << "the held video is still there";
    EXPECT_FALSE(service.BannerVisible(AdFormat::Banner));
}

TEST_F(AdsManagerTest, OneFacadeSurvivesManySceneLoadsWithItsRoutinesAndFormats) {
    ads->InitializeAds();
    for (int i = 0; i < 20; ++i) {
        // Twenty loads with 20 frames each make 400 frames, about 6.7 s, so the 2, 3 and 5 s
        // start-up waits each span several loads.
        LoadText(R"({"objects":[{"name":"Level"}]})", "Scene" + std::to_string(i));
        Step(20);
        EXPECT_EQ(AdsManager::Instance(), ads);
    }
    int facades = 0;
    // Instance returning the same pointer would not reveal a second component, so the scene is
    // searched. The comparison adds 1 for each facade found and 0 otherwise.
    for (Component* c : CurrentScene().OrderedComponents())
        facades += dynamic_cast<AdsManager*>(c) != nullptr;
    EXPECT_EQ(facades, 1);
    EXPECT_TRUE(ads->RewardIsAvailable()) << "the start-up routines went on across the loads";
    EXPECT_NE(ads->interstitial, nullptr);
}

// A service that answers from another thread after a delay, as a real one may.
class LateThreadService final : public AdsSdk {
  public:
    void Initialize(std::function<void()>) override {}
    std::shared_ptr<AdBannerView> CreateBannerView(const std::string&, AdFormat, AdPlacement) override {
        return nullptr;
    }
    void LoadFullScreen(AdFormat, const std::string&, LoadCallback done) override {
        // The callback is captured by copy because the thread goes on after this function has
        // returned. One load at a time: assigning to a worker that has not been joined ends the
        // program.
        worker = std::thread([done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done(nullptr, AdError{"late"});
        });
    }
    void OpenInspector(std::function<void()>) override {}
    void SetMediationConsent(bool) override {}
    bool MediationConsent() const override { return false; }
    std::thread worker;
};

TEST_F(AdsManagerTest, AnswersFromAnotherThreadWaitForTheMainThread) {
    LateThreadService late;
    AdsSdk::SetCurrent(&late);
    ads->LoadAppOpenAd();
    // Joining first makes sure the answer has been handed over before the queue is looked at. The
    // facade was not started, so this one load is the single entry pending.
    late.worker.join();
    EXPECT_EQ(MainThreadQueue::Main().Pending(), 1u);
    EXPECT_EQ(Info("app open ad failed"), 0) << "nothing touched off the main thread";
    Step(1);
    EXPECT_EQ(Info("app open ad failed to load an ad with error : late"), 1);
    // The late service is a local and is gone before TearDown runs, so the scripted one is put
    // back while both still exist.
    AdsSdk::SetCurrent(&service);
}

}  // namespace
}  // namespace jw::test
