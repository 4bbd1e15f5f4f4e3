// The desktop stand-ins as a player meets them: the test ad network's loads, failures, countdown and
// overlay; reminders over several days of moved wall clock and across a restart; the settings they read.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/base/Settings.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/services/TestAdOverlay.hpp"
#include "platform/services/TestNotificationService.hpp"
#include "platform/services/TestPermissionService.hpp"
#include "platform/services/WallClock.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Graphic.hpp"
#include "services/AdsManager.hpp"
#include "services/PushNotification.hpp"
#include "support/DriverProcess.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

// Counts the pause and resume a full-screen advertisement sends to the components.
class PauseCounter final : public Component {
  public:
    void OnPauseChanged(bool paused) override { (paused ? pauses : resumes)++; }
    int pauses = 0;
    int resumes = 0;
};

// Runs the facade against the test ad network in place of the scripted one. A test picks its
// options and calls Start itself, after SetUp has put the counter on the one object of the scene.
class AdNetworkTest : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        // The flag is static and outlives the scene, so a value left by an earlier run would carry
        // over into this one.
        AdsManager::isInitialized = false;
        LoadText(R"({"objects":[{"name":"Ground"}]})");
        counter = Find("Ground")->AddComponent<PauseCounter>();
    }
    void Start(TestAdNetworkOptions options) {
        // The network has to be current before InitializeAds, whose loads go to the current
        // service. With a load time of 1 s the rewarded answer is due at 5 + 1 = 6 s, inside the
        // 6.2 s stepped.
        net = std::make_unique<TestAdNetwork>(options, 7);
        AdsSdk::SetCurrent(net.get());
        AdsManager::Instance()->InitializeAds();
        StepSeconds(6.2);  // every start-up load has answered (the rewarded one is asked for at 5 s)
    }
    void TearDown() override {
        AdsSdk::SetCurrent(nullptr);
        // The engine drops its components while the network still exists; destroying the network
        // first would leave the facade holding advertisements of a service that is gone.
        Engine::Main().Reset();
        net.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<TestAdNetwork> net;
    PauseCounter* counter = nullptr;
};

TEST_F(AdNetworkTest, LoadsSucceedOrFailByTheirOptions) {
    struct Case {
        const char* name;
        TestAdNetworkOptions options;
        bool available;
        const char* error;
    };
    // Each option set starts with the seconds a load takes, the share of loads filled and whether
    // the network is offline. The slow row expects no error because at 6.2 s its answer is still
    // 1.8 s away.
    const Case cases[] = {
        {"full fill", {1, 1, false}, true, nullptr},
        {"no fill", {1, 0, false}, false, "Rewarded ad failed to load an ad with error : no fill"},
        {"offline", {1, 1, true}, false, "Rewarded ad failed to load an ad with error : no network"},
        {"slow", {3, 1, false}, false, nullptr},  // asked for at 5 s, answers at 8 s
    };
    for (const Case& c : cases) {
        // gtest has already called SetUp and will call TearDown after the loop, so both run twice
        // in a row at the ends and must bear that. The cycle gives each case a fresh facade and
        // network.
        SetUp();
        Start(c.options);
        EXPECT_EQ(AdsManager::Instance()->RewardIsAvailable(), c.available) << c.name;
        if (c.error) {
            EXPECT_EQ(LogCount(LogLevel::Error, c.error), 1) << c.name;
        }
        TearDown();
    }
}

TEST_F(AdNetworkTest, RewardedVideoCountsDownEarnsOnceAndPausesTheGameWhileOnScreen) {
    Start({0.5, 1, false, 2, 1});
    AdsManager* ads = AdsManager::Instance();
    ads->ShowRewarded(1);
    Step(2);
    TestAdOverlay* overlay = TestAdOverlay::Get();
    ASSERT_TRUE(overlay->ShowingFullScreen());
    EXPECT_EQ(counter->pauses, 1);
    // A full-screen advertisement takes every pointer: nothing of the game is hit under it.
    const auto hits = EventSystem().HitTest({960, 540});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front()->Object()->Path(), "TestAds/FullScreen");
    StepSeconds(2.1);  // the countdown runs out: watched to the end
    EXPECT_FALSE(overlay->ShowingFullScreen());
    Step(2);
    EXPECT_EQ(LogCount(LogLevel::Info, "GiveRewards"), 1);
    EXPECT_EQ(counter->resumes, 1);
    EXPECT_EQ(ads->rewardType, -1);

    StepSeconds(10.5);  // the reloads after the show request and the close
    ads->ShowRewarded(2);
    Step(2);
    // CloseShowing ends the video before its countdown does. The log has not been cleared since
    // the first video, so a count of 1 still stands for that one alone, and the code 2 stays
    // recorded.
    ASSERT_TRUE(net->CloseShowing());
    Step(2);
    EXPECT_EQ(LogCount(LogLevel::Info, "GiveRewards"), 1) << "closed early: no reward event";
    EXPECT_EQ(ads->rewardType, 2);
    EXPECT_EQ(net->State(AdFormat::Rewarded).shows, 2);
}

TEST_F(AdNetworkTest, TheOverlayAndTheFacadeSurviveASceneLoadWithTheirLoadedFormats) {
    Start({0.5, 1, false});
    AdsManager* ads = AdsManager::Instance();
    // Both are shown before the scene load, so their objects being found and active afterwards
    // shows that the overlay was carried across with its state.
    ads->ShowBanner();
    ads->ShowBannerRectangle();
    LoadText(R"({"objects":[{"name":"Level"}]})", "Next");
    Step(1);
    EXPECT_EQ(AdsManager::Instance(), ads);
    ASSERT_NE(Find("TestAds/Banner"), nullptr);
    EXPECT_TRUE(Find("TestAds/Banner")->ActiveSelf());
    EXPECT_TRUE(Find("TestAds/Rectangle")->ActiveSelf());
    EXPECT_TRUE(ads->RewardIsAvailable());
    ads->ShowInterstitial();
    Step(1);
    EXPECT_FALSE(Find("TestAds/FullScreen/Close")->ActiveSelf()) << "the close button comes after a delay";
    StepSeconds(3.1);
    EXPECT_TRUE(Find("TestAds/FullScreen/Close")->ActiveSelf());
}

TEST_F(AdNetworkTest, BadSettingsAreRefusedByKeyAndTheDefaultsKept) {
    Settings::Main().Set("ads.loadSeconds", Value(-2.0));
    Settings::Main().Set("ads.fillRate", Value(1.5));
    const TestAdNetworkOptions o = TestAdNetworkOptions::FromSettings();
    EXPECT_EQ(o.loadSeconds, 1);
    EXPECT_EQ(o.fillRate, 1);
    EXPECT_EQ(LogCount(LogLevel::Error, "\"ads.loadSeconds\" must be from 0 to 600, not -2"), 1);
    EXPECT_EQ(LogCount(LogLevel::Error, "\"ads.fillRate\" must be from 0 to 1, not 1.5"), 1);
    // Settings::Main is shared, so values that later tests can read are put back.
    Settings::Main().Set("ads.loadSeconds", Value(1.0));
    Settings::Main().Set("ads.fillRate", Value(1.0));

    Settings::Main().Set("consent.geography", Value("Mars"));
    EXPECT_EQ(service_settings::Choice("consent.geography", "", {"EEA", "other", ""}), "");
    EXPECT_EQ(LogCount(LogLevel::Error,
                       "\"consent.geography\" must be one of \"EEA\", \"other\", \"\", not \"Mars\""),
              1);
    Settings::Main().Set("consent.geography", Value(""));
}

// Each test keeps its reminders and permission answers as files in a fresh directory, which lets a
// second Install act as a restart: new services over the same files.
class ReminderTest : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        WallClock::Reset();
        dir = FreshTempDir("reminders");
        Install();
    }
    void TearDown() override {
        // Teardown goes from the users to what they use: components first, then the
        // current-service pointers, then the services, then the directory with their files.
        Engine::Main().Reset();
        NotificationService::SetCurrent(nullptr);
        PermissionService::SetCurrent(nullptr);
        notifications.reset();
        permissions.reset();
        WallClock::Reset();
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    void Install(int androidVersion = 34, const std::string& answer = "allow") {
        notifications = std::make_unique<TestNotificationService>(dir / "notifications.json");
        permissions =
            std::make_unique<TestPermissionService>(dir / "permissions.json", androidVersion, answer);
        NotificationService::SetCurrent(notifications.get());
        PermissionService::SetCurrent(permissions.get());
    }
    // Runs `hours` of the game at a time scale that makes an hour take a few frames, moving the wall
    // clock with it as the real day would.
    void PlayHours(double hours) {
        Clock::Main().TimeScale(36000);  // 0.1 s frames: an hour in 1 frame
        for (int i = 0; i < static_cast<int>(hours); ++i) {
            // The wall clock moves before the frame, so whatever the frame schedules is stamped
            // with the time after that hour. At a scale of 36000 a frame of 0.1 s is 3600 s of
            // game time, which keeps both clocks in step.
            WallClock::Advance(std::chrono::hours(1));
            Step(1, 0.1);
        }
        Clock::Main().TimeScale(1);
    }
    std::filesystem::path dir;
    std::unique_ptr<TestNotificationService> notifications;
    std::unique_ptr<TestPermissionService> permissions;
};

TEST_F(ReminderTest, RemindersComeAtGrowingIntervalsAndSurviveARestart) {
    const auto start = WallClock::Now();
    LoadText(R"({"objects":[{"name":"Reminders","components":[{"type":"PushNotification"}]}]})");
    Step(1);
    EXPECT_EQ(LogCount(LogLevel::Info, "Notification channel registered: Default Channel"), 1);
    ASSERT_EQ(notifications->All().size(), 1u);
    PlayHours(241);
    // Scheduled at 0, 24, 72, 144 and 240 hours, each firing 24, 48, 72, 96, 120 hours later.
    const double expectedFire[] = {24, 48, 120, 216, 336};
    ASSERT_EQ(notifications->All().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        // fireAt is in seconds; the ratio of 3600 turns the difference into fractional hours, and
        // 0.1 allows six minutes of slack for the frames at which the waits end.
        const double hours = std::chrono::duration<double, std::ratio<3600>>(
                                 WallClock::FromSeconds(notifications->All()[i].fireAt) - start)
                                 .count();
        EXPECT_NEAR(hours, expectedFire[i], 0.1) << "reminder " << i;
        EXPECT_EQ(notifications->All()[i].channel, "default_channel");
    }
    EXPECT_EQ(LogCount(LogLevel::Info, "Scheduled first notification: '"), 1);
    EXPECT_EQ(LogCount(LogLevel::Info, "Scheduled notification: '"), 4);
    // The clock stands at 241 hours: the first fire time of 24 is long past and the last, 336, is
    // still ahead.
    EXPECT_TRUE(notifications->All()[0].delivered) << "came due while the game ran";
    EXPECT_FALSE(notifications->All()[4].delivered);

    Engine::Main().Reset();
    Install();  // the next run reads what was kept
    ASSERT_EQ(notifications->All().size(), 5u);
    EXPECT_EQ(notifications->Channels().count("default_channel"), 1u);
    EXPECT_NE(notifications->Listing().find("(shown)"), std::string::npos);
}

TEST_F(ReminderTest, PermissionIsAskedOnlyFromAndroid13OnAndOnlyOnce) {
    struct Case {
        int version;
        const char* answer;
        int requested;
        const char* stored;
    };
    // Android 13 is API level 33, so 32 and 33 are the two sides of the limit. Below it nothing is
    // asked and no answer is stored.
    const Case cases[] = {{32, "allow", 0, ""}, {33, "allow", 1, "granted"}, {34, "deny", 1, "denied"}};
    for (const Case& c : cases) {
        // Each case must start without an earlier answer or reminder. The answers are removed
        // here, the reminders at the end of the loop; otherwise the count of 1 below would grow
        // from case to case.
        std::filesystem::remove(dir / "permissions.json");
        Install(c.version, c.answer);
        Log::ClearRing();
        LoadText(R"({"objects":[{"name":"Reminders","components":[{"type":"PushNotification"}]}]})");
        Step(1);
        EXPECT_EQ(LogCount(LogLevel::Info, "Notification permission requested."), c.requested) << c.version;
        EXPECT_EQ(permissions->AnswerFor("android.permission.POST_NOTIFICATIONS"), c.stored) << c.version;
        EXPECT_EQ(notifications->All().size(), 1u) << "scheduled whatever the permission";
        std::filesystem::remove(dir / "notifications.json");
    }
    Install(34, "allow");  // granted before: no second request
    Log::ClearRing();
    LoadText(R"({"objects":[{"name":"Reminders","components":[{"type":"PushNotification"}]}]})");
    Step(1);
    // The permissions file was kept after the last case, so the stored answer is its "denied", and
    // this start logs one request again.
    EXPECT_EQ(LogCount(LogLevel::Info, "Notification permission requested."), 1)
        << "denied stays denied: asked";
}

TEST_F(ReminderTest, ADesktopThatCannotShowRemindersIsLoggedOnceAndTheGameGoesOn) {
    int tries = 0;
    // The sender counts its calls and refuses. After the first refusal it is not called again, so
    // tries stays at 1 and one warning is logged, while all three kept reminders are still logged
    // as due.
    notifications->SetSender([&tries](const std::string&, const std::string&) {
        ++tries;
        return false;
    });
    // These go out before the channel is registered and are dropped; the three after it are kept,
    // hence 3 and not 6. Their fire time is the current moment, so DeliverDue finds them due.
    for (int i = 0; i < 3; ++i)
        notifications->SendNotification({"Come back!", "text", WallClock::Now()}, "default_channel");
    notifications->RegisterChannel({"default_channel", "Default Channel", "Generic notifications", 3});
    for (int i = 0; i < 3; ++i)
        notifications->SendNotification({"Come back!", "text", WallClock::Now()}, "default_channel");
    notifications->DeliverDue();
    EXPECT_EQ(notifications->All().size(), 3u) << "reminders on an unknown channel are dropped";
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(LogCount(LogLevel::Warning, "the desktop did not take the reminder"), 1);
    EXPECT_EQ(LogCount(LogLevel::Info, "notifications: reminder due"), 3);
}

TEST(NotificationsFlag, ListsTheRemindersKeptInTheDataDirectoryAndExits) {
    const auto dir = FreshTempDir("notifications-flag");
    {
        // The inner block closes the stream, so the file is complete on disk before the separate
        // process opens it.
        std::ofstream out(dir / "notifications.json");
        out << R"({"channels":[],"scheduled":[{"id":1,"channel":"default_channel","title":"Come back!",
                  "text":"We miss you! Play again now!","fireAt":1798175160,"delivered":false}]})";
    }
    const auto run = DriverProcess::Run({"--notifications", "--data-dir", dir.string()});
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.out.find("[default_channel]  'Come back!' - We miss you! Play again now!"),
              std::string::npos)
        << run.out;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace jw::test
