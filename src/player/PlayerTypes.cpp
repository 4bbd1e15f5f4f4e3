#include "player/PlayerTypes.hpp"

#include "platform/scene/Registry.hpp"
#include "player/DynamicRotateObject.hpp"
#include "player/FirstPersonController.hpp"
#include "player/MobileInput.hpp"
#include "player/SwayNBobScript.hpp"
#include "player/TurnDeviceScreen.hpp"
#include "player/VirtualJoystick.hpp"
#include "player/VirtualTouch.hpp"
#include "player/WeaponHolder.hpp"

namespace jw {

void RegisterPlayerTypes([[maybe_unused]] Registry& r) {
    r.Add<MobileInput>("MobileInput");
    r.Add<SwayNBobScript>("SwayNBobScript");
    r.Add<FirstPersonController>("FirstPersonController");
    r.Add<VirtualJoystick>("VirtualJoystick");
    r.Add<VirtualTouch>("VirtualTouch");
    r.Add<WeaponHolder>("WeaponHolder");
    r.Add<DynamicRotateObject>("DynamicRotateObject");
    r.Add<TurnDeviceScreen>("TurnDeviceScreen");
}

}  // namespace jw
