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
    r.Add<AdsManager>("AdsManager");
    r.Add<InitializeAdsManager>("InitializeAdsManager");
    r.Add<GDPRScript>("GDPRScript");
    r.Add<AdMediationTestDemo>("AdMediationTestDemo");
    r.Add<PushNotification>("PushNotification");
    r.Add<InAppReview>("InAppReview");
    r.Add<ServicesBootstrap>("ServicesBootstrap");
}

}  // namespace jw
