#include "services/ServicesTypes.hpp"

#include "platform/scene/Registry.hpp"
#include "services/AdMediationTestDemo.hpp"
#include "services/AdsManager.hpp"
#include "services/GDPRScript.hpp"
#include "services/InAppReview.hpp"
#include "services/InitializeAdsManager.hpp"
#include "services/PushNotification.hpp"
#include "services/ServicesBootstrap.hpp"

namespace jw {

void RegisterServicesTypes(Registry& r) {
    r.Add<AdsManager>();
    r.Add<InitializeAdsManager>();
    r.Add<GDPRScript>();
    r.Add<AdMediationTestDemo>();
    r.Add<PushNotification>();
    r.Add<InAppReview>();
    r.Add<ServicesBootstrap>();
}

}  // namespace jw
