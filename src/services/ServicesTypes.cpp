#include "services/ServicesTypes.hpp"

#include "platform/scene/Registry.hpp"
#include "services/AdsManager.hpp"

namespace jw {

void RegisterServicesTypes(Registry& r) {
    r.Add<AdsManager>("AdsManager");
}

}  // namespace jw
