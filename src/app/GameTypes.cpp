#include "app/GameTypes.hpp"

#include "core/CoreTypes.hpp"
#include "menus/MenusTypes.hpp"
#include "platform/EngineTypes.hpp"
#include "platform/scene/Registry.hpp"
#include "player/PlayerTypes.hpp"
#include "progress/ProgressTypes.hpp"
#include "services/ServicesTypes.hpp"

namespace jw {

// Each game folder registers its own types, so a new component is one line in its folder's file.
void RegisterAllTypes() {
    RegisterEngineTypes();
    Registry& r = Registry::Main();
    RegisterCoreTypes(r);
    RegisterPlayerTypes(r);
    RegisterProgressTypes(r);
    RegisterMenusTypes(r);
    RegisterServicesTypes(r);
}

}  // namespace jw
