#include "core/CoreTypes.hpp"

#include "core/DissolveController.hpp"
#include "core/JetAim.hpp"
#include "core/JetSounds.hpp"
#include "core/ObjectBlinkScript.hpp"
#include "core/ObjectDirt.hpp"
#include "core/ObjectDirtVisualizer.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

void RegisterCoreTypes([[maybe_unused]] Registry& r) {
    r.Add<ObjectDirt>("ObjectDirt");
    r.Add<WasherGun>("WasherGun");
    r.Add<WaterUsage>("WaterUsage");
    r.Add<ObjectDirtVisualizer>("ObjectDirtVisualizer");
    r.Add<ObjectBlinkScript>("ObjectBlinkScript");
    r.Add<DissolveController>("DissolveController");
    r.Add<JetAim>("JetAim");
    r.Add<JetSounds>("JetSounds");
    r.AddStatic("WasherGun.newPercentageHasBeenCleaned", &WasherGun::newPercentageHasBeenCleaned);
    r.AddStatic("WasherGun.totalObjectPercentgeHasBeenCleanedTextValue",
                &WasherGun::totalObjectPercentgeHasBeenCleanedTextValue);
}

}  // namespace jw
