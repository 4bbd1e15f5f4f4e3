#include "platform/services/ServiceStandIns.hpp"

#include "platform/services/AdsSdk.hpp"
#include "platform/services/ServiceSettings.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/services/TestConsentService.hpp"

namespace jw {

namespace {
ServiceStandIns* gCurrent = nullptr;
}  // namespace

ServiceStandIns::ServiceStandIns(const std::filesystem::path& dataDir)
    : ads_(std::make_unique<TestAdNetwork>(TestAdNetworkOptions::FromSettings())),
      consent_(std::make_unique<TestConsentService>(
          dataDir / "consent.json", service_settings::Choice("consent.geography", "", {"EEA", "other", ""}),
          service_settings::Text("consent.testDeviceId", ""))) {
    AdsSdk::SetCurrent(ads_.get());
    ConsentSdk::SetCurrent(consent_.get());
    gCurrent = this;
}

ServiceStandIns::~ServiceStandIns() {
    if (&AdsSdk::Current() == ads_.get()) AdsSdk::SetCurrent(nullptr);
    if (&ConsentSdk::Current() == consent_.get()) ConsentSdk::SetCurrent(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
}

ServiceStandIns* ServiceStandIns::Current() {
    return gCurrent;
}

}  // namespace jw
