// The advertising start-up, the consent flow over a scripted consent service, and the ad test screen.
#include <gtest/gtest.h>

#include "platform/services/ConsentSdk.hpp"
#include "platform/ui/Button.hpp"
#include "services/AdMediationTestDemo.hpp"
#include "services/AdsManager.hpp"
#include "services/GDPRScript.hpp"
#include "services/InitializeAdsManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/ScriptedAdService.hpp"

namespace jw::test {
namespace {

// A consent service whose answers the test sets; callbacks come at once on the calling thread.
class ScriptedConsent final : public ConsentSdk {
  public:
    // Construction registers the object, and destruction clears the current service whichever
    // object is registered, so even a short-lived temporary leaves none behind.
    ScriptedConsent() { SetCurrent(this); }
    ~ScriptedConsent() override { SetCurrent(nullptr); }

    // Showing a form only counts it and parks the callback in the owner's dismiss; the form stays
    // open until the test calls that, with an error or with nullopt for a normal dismissal.
    class Form final : public ConsentForm {
      public:
        explicit Form(ScriptedConsent& owner) : owner_(owner) {}
        void Show(ConsentDone dismissed) override {
            ++owner_.shows;
            owner_.dismiss = std::move(dismissed);
        }

      private:
        ScriptedConsent& owner_;
    };

    // Keeps the request so that a test can check what the component asked for, then answers before
    // returning. An empty updateError means success.
    void Update(const ConsentRequest& r, ConsentDone done) override {
        request = r;
        done(updateError);
    }
    ConsentStatus Status() const override { return status; }
    bool IsFormAvailable() const override { return formAvailable; }
    bool CanRequestAds() const override { return status == ConsentStatus::Obtained; }
    PrivacyOptionsStatus PrivacyOptions() const override { return PrivacyOptionsStatus::Required; }
    // Counts failed attempts too, so loads can be 1 while shows stays 0. The callback gets either
    // a null form with an error or a form with none.
    void LoadForm(FormLoaded done) override {
        ++loads;
        if (loadError)
            done(nullptr, loadError);
        else
            done(std::make_shared<Form>(*this), std::nullopt);
    }
    void Reset() override { ++resets; }

    // The fields from here on are the script and its record: updateError, loadError, status and
    // formAvailable are set by the test, while request, the three counters and dismiss are filled
    // in by the calls.
    ConsentRequest request;
    std::optional<ConsentError> updateError;
    std::optional<ConsentError> loadError;
    ConsentStatus status = ConsentStatus::Required;
    bool formAvailable = true;
    int loads = 0;
    int shows = 0;
    int resets = 0;
    ConsentDone dismiss;
};

// Both services register as members before SetUp runs and are destroyed after TearDown has reset
// the engine, so a scene has them for its whole life.
class StartUpTest : public EngineFixture {
  public:
    ScriptedAdService ads;
    ScriptedConsent consent;
};

// Each row gives the service's answers and the loads and shows they must lead to. A form is loaded
// whenever the update succeeds and one is available, even if consent is not required; only the
// status decides whether it is shown.
TEST_F(StartUpTest, ConsentFlowLoadsAndShowsTheFormOnlyWhileConsentIsRequired) {
    struct Case {
        const char* name;
        std::optional<ConsentError> updateError;
        bool formAvailable;
        ConsentStatus status;
        std::optional<ConsentError> loadError;
        int loads;
        int shows;
        // Text expected once in the error log; null skips the log check for that row.
        const char* errorLine;
    };
    const Case cases[] = {
        {"required", {}, true, ConsentStatus::Required, {}, 1, 1, nullptr},
        {"not required", {}, true, ConsentStatus::NotRequired, {}, 1, 0, nullptr},
        {"obtained", {}, true, ConsentStatus::Obtained, {}, 1, 0, nullptr},
        {"no form", {}, false, ConsentStatus::Required, {}, 0, 0, nullptr},
        {"update error",
         ConsentError{"update failed"},
         true,
         ConsentStatus::Required,
         {},
         0,
         0,
         "update failed"},
        {"load error",
         {},
         true,
         ConsentStatus::Required,
         ConsentError{"no form today"},
         1,
         0,
         "no form today"},
    };
    for (const Case& c : cases) {
        // Assigning from a temporary puts every field and counter back to its default. The
        // temporary registers itself and then clears the current service when it is destroyed, so
        // consent has to be registered again on the next line.
        consent = {};
        ScriptedConsent::SetCurrent(&consent);
        consent.updateError = c.updateError;
        consent.formAvailable = c.formAvailable;
        consent.status = c.status;
        consent.loadError = c.loadError;
        LoadText(R"({"objects":[{"name":"Consent","components":[{"type":"GDPRScript"}]}]})");
        Step(4);
        EXPECT_EQ(consent.loads, c.loads) << c.name;
        EXPECT_EQ(consent.shows, c.shows) << c.name;
        if (c.errorLine) {
            EXPECT_EQ(LogCount(LogLevel::Error, c.errorLine), 1) << c.name;
        }
        EXPECT_FALSE(consent.request.underAgeOfConsent);
        EXPECT_EQ(consent.request.debugGeography, DebugGeography::EEA);
        EXPECT_EQ(consent.request.testDeviceHashedIds.size(), 1u);
        // The ring outlives the scene, so it is emptied to keep one row's error lines out of the
        // next row's count.
        Log::ClearRing();
    }
}

// Follows the loop between dismissal and reload: each dismissal loads another form, and the status
// at that time decides whether it appears. The counts go from 1 show to 2 loads and 2 shows, then
// to 3 loads with shows still at 2.
TEST_F(StartUpTest, ADismissedFormIsLoadedAgainAndShownWhileConsentStaysRequired) {
    LoadText(R"({"objects":[{"name":"Consent","components":[{"type":"GDPRScript"}]}]})");
    Step(3);
    ASSERT_EQ(consent.shows, 1);
    consent.dismiss(std::nullopt);  // dismissed, still required
    Step(3);
    EXPECT_EQ(consent.loads, 2);
    EXPECT_EQ(consent.shows, 2);
    consent.status = ConsentStatus::Obtained;
    consent.dismiss(std::nullopt);
    Step(3);
    EXPECT_EQ(consent.loads, 3) << "a fresh form is loaded";
    EXPECT_EQ(consent.shows, 2) << "but not shown once consent is obtained";
    // The third form was never shown, so dismiss still holds the callback of the second one;
    // calling it again is enough to deliver an error.
    consent.dismiss(ConsentError{"form closed badly"});
    Step(2);
    EXPECT_EQ(LogCount(LogLevel::Error, "form closed badly"), 1);

    auto* script = Get<GDPRScript>("Consent");
    script->resetGDPRConsentMessage();
    EXPECT_EQ(consent.resets, 1);
    // The text mirrors the scripted answers: ads count as allowed because status is Obtained, and
    // the privacy status is fixed to Required in ScriptedConsent.
    EXPECT_EQ(
        script->printDebugInfo(),
        "consentStatus : Obtained , isFormAvailable : True , canshowAds : True , privacyStatus : Required");
}

// Runs the same component data twice with only TestAds changed, and checks that one whole set of
// unit ids reaches the facade, never a mixture.
TEST_F(StartUpTest, StartUpWritesTestOrProductionUnitsAndPositionsAndSetsTheConsentFlag) {
    struct Case {
        bool testAds;
        std::vector<std::string> unitIds;  // banner, rectangle, interstitial, rewarded, app-open
    };
    // Both banner formats expect "test-banner" in the second row because testBannerID1 and
    // testBannerID2 carry the same text in the scene below.
    const Case cases[] = {
        {false, {"prod-banner", "prod-rect", "prod-inters", "prod-rewarded", "prod-open"}},
        {true, {"test-banner", "test-banner", "test-inters", "test-rewarded", "test-open"}},
    };
    for (const Case& c : cases) {
        // The flag is static and would still be true from the previous pass, which would make the
        // last check of the loop pass without proving anything.
        AdsManager::isInitialized = false;
        // Doubled braces are fmt's escape for literal ones; the single pair after "TestAds" is the
        // placeholder that receives true or false. The positions 1 and 0 must come out as Bottom
        // and TopLeft.
        LoadText(fmt::format(R"({{"objects":[{{"name":"Start","components":[{{"type":"InitializeAdsManager",
            "myBannerPosition": 1, "myRectBannerPosition": 0,
            "myBannerID":"prod-banner","myRectBannerID":"prod-rect","myIntersID":"prod-inters",
            "myRewardedID":"prod-rewarded","myAppOpenID":"prod-open",
            "testBannerID1":"test-banner","testBannerID2":"test-banner","testIntersID":"test-inters",
            "testRewardedID":"test-rewarded","testAppOpenAd":"test-open","TestAds":{}}}]}}]}})",
                             c.testAds ? "true" : "false"));
        // Checked before the first Step, since the flag has to be in place before any frame runs.
        EXPECT_TRUE(ads.MediationConsent()) << "set when the component is created";
        Step(1);
        AdsManager* facade = AdsManager::Instance();
        const std::vector<std::string> written{facade->BannerID, facade->RectBannerID, facade->IntersID,
                                               facade->myRewardedID, facade->appOpenID};
        EXPECT_EQ(written, c.unitIds) << "TestAds " << c.testAds;
        EXPECT_EQ(facade->BannerPosition, BannerPos::Bottom);
        EXPECT_EQ(facade->RectBannerPosition, RectBannerPos::TopLeft);
        EXPECT_TRUE(AdsManager::isInitialized);
    }
}

TEST_F(StartUpTest, PauseAndResumeAskForTheAppOpenAdUnlessItIsHeldBack) {
    LoadText(R"({"objects":[{"name":"Start","components":[{"type":"InitializeAdsManager"}]}]})");
    // Leaves time for the start-up loads to answer, so that an app-open ad is held when the pause
    // comes.
    StepSeconds(5.3);
    AdsManager* facade = AdsManager::Instance();
    Engine::Main().SetPaused(true);
    EXPECT_EQ(ads.Showing(), AdFormat::AppOpen) << "the pause shows it";
    ads.CloseShowing();
    Engine::Main().SetPaused(false);
    EXPECT_EQ(LogCount(LogLevel::Error, "App open ad is not ready yet."), 1)
        << "the resume finds it on screen";
    Step(2);
    // Closing an interstitial is what turns CanShowAppOpenAd off, so one is shown and closed, with
    // frames between for the facade to take in each event.
    facade->ShowInterstitial();
    Step(1);
    ads.CloseShowing();
    Step(1);
    ASSERT_FALSE(facade->CanShowAppOpenAd);
    // The first pause has already shown an app-open ad, so the check compares with the count so
    // far instead of zero.
    const int shownBefore = ads.Shows(AdFormat::AppOpen);
    Engine::Main().SetPaused(true);
    Engine::Main().SetPaused(false);
    EXPECT_EQ(ads.Shows(AdFormat::AppOpen), shownBefore) << "held back for 5 s after the interstitial closed";
}

// The scene gives the screen six child buttons and names them in its fields, so B0 to B5 can be
// read back by path.
TEST_F(StartUpTest, TestScreenButtonsUnlockAfterFiveSecondsOfRealTimeAndToggleBanners) {
    LoadText(R"({"objects":[{"name":"Screen","components":[{"type":"Canvas"},
        {"type":"AdMediationTestDemo","testSuiteBtn":"B0","bannerBtn":"B1","rectBtn":"B2","intersBtn":"B3",
         "rewardedBtn":"B4","resetGDPRBtn":"B5"}],
      "children":[{"name":"B0","components":[{"type":"Button"}]},{"name":"B1","components":[{"type":"Button"}]},
        {"name":"B2","components":[{"type":"Button"}]},{"name":"B3","components":[{"type":"Button"}]},
        {"name":"B4","components":[{"type":"Button"}]},{"name":"B5","components":[{"type":"Button"}]}]}]})");
    // With scaled time frozen, a countdown in game time would never finish, so the buttons can
    // only unlock through real time.
    Clock::Main().TimeScale(0);  // the unlock counts real time
    Step(1);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(Get<Button>("Screen/B" + std::to_string(i))->interactable);
    // Together with the single frame above this stays just short of 5 s; the further 0.2 s carries
    // it past the limit.
    StepSeconds(4.9);
    EXPECT_FALSE(Get<Button>("Screen/B1")->interactable);
    StepSeconds(0.2);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Get<Button>("Screen/B" + std::to_string(i))->interactable);
    Clock::Main().TimeScale(1);

    auto* screen = Get<AdMediationTestDemo>("Screen");
    // Each press flips between showing and hiding. The first has nothing to show and leads to a
    // request, so the banner must exist before the second and third can prove hide and show.
    screen->showBannerAd();  // no banner yet: one is requested after 1 s
    StepSeconds(1.1);
    screen->showBannerAd();  // second press hides
    screen->showBannerAd();  // third shows the banner that now exists
    EXPECT_TRUE(ads.BannerVisible(AdFormat::Banner));
    EXPECT_TRUE(screen->showBanner);
    screen->showRewarded();
    EXPECT_EQ(AdsManager::Instance()->rewardType, 0);
}

}  // namespace
}  // namespace jw::test
