#include "platform/services/ServiceStandIns.hpp"

#include "platform/services/AdsSdk.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/services/TestAppServices.hpp"
#include "platform/services/TestConsentService.hpp"
#include "platform/services/TestNotificationService.hpp"
#include "platform/services/TestPermissionService.hpp"
#include "platform/services/TestReviewService.hpp"

namespace jw {

namespace {
ServiceStandIns* gCurrent = nullptr;
}  // namespace

// The settings are read once here, so a later change does not reach the built services. The
// Android version is cut to a whole number, so 33.7 becomes 33. StatusNamed must know each of the
// five listed names, since its result is dereferenced directly; Choice returns no other name.
ServiceStandIns::ServiceStandIns(const std::filesystem::path& dataDir)
    : ads_(std::make_unique<TestAdNetwork>(TestAdNetworkOptions::FromSettings())),
      consent_(std::make_unique<TestConsentService>(
          dataDir / "consent.json", service_settings::Choice("consent.geography", "", {"EEA", "other", ""}),
          service_settings::Text("consent.testDeviceId", ""))),
      notifications_(std::make_unique<TestNotificationService>(dataDir / "notifications.json")),
      permissions_(std::make_unique<TestPermissionService>(
          dataDir / "permissions.json",
          static_cast<int>(service_settings::Number("notifications.androidVersion", 34, 1, 99)),
          service_settings::Choice("notifications.permissionAnswer", "ask", {"ask", "allow", "deny"}))),
      review_(std::make_unique<TestReviewService>(dataDir / "review.json",
                                                  service_settings::Number("review.quotaDays", 30, 0, 3650),
                                                  service_settings::Flag("review.failRequests", false))),
      appServices_(std::make_unique<TestAppServices>(
          *TestAppServices::StatusNamed(
              service_settings::Choice("appServices.status", "Available",
                                       {"Available", "Missing", "Disabled", "UpdateRequired", "Invalid"})),
          AppInstance{"[DEFAULT]", service_settings::Text("appServices.projectId", ""),
                      service_settings::Text("appServices.appId", "")})) {
    // Installing waits for the body, when all members exist, so no slot points into a half-built
    // set. A set made while another lives takes over the slots.
    AdsSdk::SetCurrent(ads_.get());
    ConsentSdk::SetCurrent(consent_.get());
    NotificationService::SetCurrent(notifications_.get());
    PermissionService::SetCurrent(permissions_.get());
    ReviewService::SetCurrent(review_.get());
    AppServicesSdk::SetCurrent(appServices_.get());
    gCurrent = this;
}

ServiceStandIns::~ServiceStandIns() {
    // Members are destroyed after this body, so the slots are cleared while the services still
    // exist. The comparison matters when sets overlap: if B was installed after A, destroying A
    // leaves B in place, and destroying B clears the slots without bringing A back.
    if (&AdsSdk::Current() == ads_.get()) AdsSdk::SetCurrent(nullptr);
    if (&ConsentSdk::Current() == consent_.get()) ConsentSdk::SetCurrent(nullptr);
    if (&NotificationService::Current() == notifications_.get()) NotificationService::SetCurrent(nullptr);
    if (&PermissionService::Current() == permissions_.get()) PermissionService::SetCurrent(nullptr);
    if (&ReviewService::Current() == review_.get()) ReviewService::SetCurrent(nullptr);
    if (&AppServicesSdk::Current() == appServices_.get()) AppServicesSdk::SetCurrent(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

ServiceStandIns* ServiceStandIns::Current() {
    return gCurrent;
}

}  // namespace jw
