// The review prompt over the desktop review service (its quota on the services' wall clock, failures,
// a restarted flow) and the app-services start-up with every dependency status.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/services/TestAppServices.hpp"
#include "platform/services/TestReviewService.hpp"
#include "platform/services/WallClock.hpp"
#include "services/InAppReview.hpp"
#include "services/ServicesBootstrap.hpp"
#include "support/DriverProcess.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

// Holds the review service that the components under test reach through ReviewService::SetCurrent,
// and the directory its file lives in. WallClock is reset on both sides of a test because the
// tests move it forward by days.
class ReviewTest : public EngineFixture {
  public:
    void SetUp() override {
        EngineFixture::SetUp();
        WallClock::Reset();
        dir = FreshTempDir("review");
    }
    // The engine is reset while the services are still registered, and the current pointer is
    // cleared before review is freed, so it never points at a destroyed service.
    void TearDown() override {
        Engine::Main().Reset();
        ReviewService::SetCurrent(nullptr);
        AppServicesSdk::SetCurrent(nullptr);
        review.reset();
        WallClock::Reset();
        std::filesystem::remove_all(dir);
        EngineFixture::TearDown();
    }
    // Calling it again builds a new service object over the same review.json, which is how a test
    // imitates a restart; the previous object is destroyed by the assignment.
    void Install(bool fail = false) {
        review = std::make_unique<TestReviewService>(dir / "review.json", 30, fail);
        ReviewService::SetCurrent(review.get());
    }
    // The component starts a flow by itself once the scene runs, so callers need no RequestReview
    // for the first one.
    InAppReview* Start() {
        LoadText(R"({"objects":[{"name":"Review","components":[{"type":"InAppReview"}]}]})");
        Step(1);
        return Get<InAppReview>("Review");
    }
    std::filesystem::path dir;
    std::unique_ptr<TestReviewService> review;
};

TEST_F(ReviewTest, TheRatingDialogShowsAtMostOncePerQuotaPeriod) {
    Install();
    InAppReview* component = Start();
    StepSeconds(0.3);
    ASSERT_TRUE(review->DialogShowing());
    EXPECT_EQ(LogCount(LogLevel::Info, "Review flow launched successfully"), 0)
        << "the launch waits for the answer";
    review->Answer(4);
    Step(2);
    EXPECT_EQ(LogCount(LogLevel::Info, "Review flow launched successfully"), 1);

    struct Case {
        int daysLater;
        bool dialog;
    };
    // Days count from the first dialog, on either side of the 30 passed to the service. The clock
    // moves by the difference: 1, then 28, then 2 days.
    const Case cases[] = {{1, false}, {29, false}, {31, true}};
    int elapsed = 0;
    for (const Case& c : cases) {
        WallClock::Advance(std::chrono::hours(24 * (c.daysLater - elapsed)));
        elapsed = c.daysLater;
        component->RequestReview();
        StepSeconds(0.3);
        EXPECT_EQ(review->DialogShowing(), c.dialog) << "day " << c.daysLater;
        if (c.dialog) review->Answer(0);
        Step(2);
    }
    // One launch from the start-up flow plus one for each of the three cases, including the two
    // that showed no dialog.
    EXPECT_EQ(LogCount(LogLevel::Info, "Review flow launched successfully"), 4)
        << "a rationed launch still succeeds";
    EXPECT_EQ(review->LastRating(), 4) << "\"Not now\" keeps the earlier rating";

    // The clock still stands at day 31, when the last dialog appeared, so a new service can only
    // refuse by reading that from the file.
    Engine::Main().Reset();
    Install();  // the quota holds across a restart
    Start();
    StepSeconds(0.3);
    EXPECT_FALSE(review->DialogShowing());
}

TEST_F(ReviewTest, AFailedRequestIsLoggedAndARestartedFlowLogsOnlyOnce) {
    Install(true);
    InAppReview* component = Start();
    component->RequestReview();  // the first flow, still waiting, is abandoned without a line
    StepSeconds(0.5);
    EXPECT_EQ(LogCount(LogLevel::Error, "Failed to request review flow: ServiceUnavailable"), 1);
    EXPECT_EQ(review->Prompts(), 0);
}

TEST_F(ReviewTest, AppServicesKeepTheDefaultAppOnlyWhenEveryDependencyIsAvailable) {
    for (DependencyStatus status :
         {DependencyStatus::Available, DependencyStatus::Missing, DependencyStatus::Disabled,
          DependencyStatus::UpdateRequired, DependencyStatus::Invalid}) {
        // The SDK lives on the stack for one pass, so the engine is reset and the pointer cleared
        // before the pass ends.
        TestAppServices sdk(status, AppInstance{"[DEFAULT]", "example-project", "example-app"});
        AppServicesSdk::SetCurrent(&sdk);
        // Without this, error lines from earlier statuses would stay in the ring while the next
        // one is counted.
        Log::ClearRing();
        LoadText(R"({"objects":[{"name":"Boot","components":[{"type":"ServicesBootstrap"}]}]})");
        Step(1);
        auto* boot = Get<ServicesBootstrap>("Boot");
        EXPECT_FALSE(boot->app.has_value()) << "the check answers later";
        StepSeconds(0.6);
        const bool available = status == DependencyStatus::Available;
        EXPECT_EQ(boot->app.has_value(), available) << DependencyStatusName(status);
        if (available) {
            EXPECT_EQ(boot->app->projectId, "example-project");
        } else {
            EXPECT_EQ(
                LogCount(LogLevel::Error, std::string("Could not resolve all app-services dependencies: ") +
                                              DependencyStatusName(status)),
                1);
        }
        Engine::Main().Reset();
        AppServicesSdk::SetCurrent(nullptr);
    }
}

}  // namespace
}  // namespace jw::test
