// ServiceStandIns: the desktop game's outside services for one run, read from the settings and kept in
// the data directory, each installed as its interface's current service while this lives (the app
// holds one; the driver and `--notifications` reach it through Current()).
#pragma once

#include <filesystem>
#include <memory>

namespace jw {

class TestAdNetwork;
class TestConsentService;
class TestNotificationService;
class TestPermissionService;
class TestReviewService;
class TestAppServices;

class ServiceStandIns {
  public:
    explicit ServiceStandIns(const std::filesystem::path& dataDir);
    ~ServiceStandIns();
    ServiceStandIns(const ServiceStandIns&) = delete;
    ServiceStandIns& operator=(const ServiceStandIns&) = delete;

    // The installed set; null when the game runs without one (unit tests).
    static ServiceStandIns* Current();

    TestAdNetwork& Ads() { return *ads_; }
    TestConsentService& Consent() { return *consent_; }
    TestNotificationService& Notifications() { return *notifications_; }
    TestPermissionService& Permissions() { return *permissions_; }
    TestReviewService& Review() { return *review_; }
    TestAppServices& AppServices() { return *appServices_; }

  private:
    std::unique_ptr<TestAdNetwork> ads_;
    std::unique_ptr<TestConsentService> consent_;
    std::unique_ptr<TestNotificationService> notifications_;
    std::unique_ptr<TestPermissionService> permissions_;
    std::unique_ptr<TestReviewService> review_;
    std::unique_ptr<TestAppServices> appServices_;
};

}  // namespace jw
