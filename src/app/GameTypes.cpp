#include "app/GameTypes.hpp"

#include "core/DissolveController.hpp"
#include "core/ObjectBlinkScript.hpp"
#include "core/ObjectDirt.hpp"
#include "core/ObjectDirtVisualizer.hpp"
#include "core/WasherGun.hpp"
#include "core/WaterUsage.hpp"
#include "platform/EngineTypes.hpp"
#include "platform/scene/Registry.hpp"
#include "player/DynamicRotateObject.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"
#include "player/SwayNBobScript.hpp"
#include "player/VirtualJoystick.hpp"
#include "player/VirtualTouch.hpp"
#include "player/WeaponHolder.hpp"
#include "progress/GameManager.hpp"
#include "progress/GameplaySettings.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/Level.hpp"
#include "progress/LevelManager.hpp"

namespace jw {

void RegisterAllTypes() {
    RegisterEngineTypes();
    // The game's components, one line each.
    Registry::Main().Add<MobileInput>("MobileInput");
    Registry::Main().Add<SwayNBobScript>("SwayNBobScript");
    Registry::Main().Add<FirstPersonController>("FirstPersonController");
    Registry::Main().Add<VirtualJoystick>("VirtualJoystick");
    Registry::Main().Add<VirtualTouch>("VirtualTouch");
    Registry::Main().Add<WeaponHolder>("WeaponHolder");
    Registry::Main().Add<DynamicRotateObject>("DynamicRotateObject");
    Registry::Main().Add<ObjectDirt>("ObjectDirt");
    Registry::Main().Add<WasherGun>("WasherGun");
    Registry::Main().Add<WaterUsage>("WaterUsage");
    Registry::Main().Add<ObjectDirtVisualizer>("ObjectDirtVisualizer");
    Registry::Main().Add<ObjectBlinkScript>("ObjectBlinkScript");
    Registry::Main().Add<DissolveController>("DissolveController");
    Registry::Main().Add<GameManager>("GameManager");
    Registry::Main().Add<GameplayUi>("GameplayUi");
    Registry::Main().Add<Level>("Level");
    Registry::Main().Add<LevelManager>("LevelManager");
    Registry::Main().AddStatic("WasherGun.newPercentageHasBeenCleaned",
                               &WasherGun::newPercentageHasBeenCleaned);
    Registry::Main().AddStatic("WasherGun.totalObjectPercentgeHasBeenCleanedTextValue",
                               &WasherGun::totalObjectPercentgeHasBeenCleanedTextValue);
    Registry::Main().AddStatic("GameplaySettings.isTimeStart", &GameplaySettings::isTimeStart);
}

}  // namespace jw
