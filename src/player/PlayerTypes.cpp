/*
 * Adds the player's component types to the given registry, one call per type; a new component
 * needs its own line here and its header included above, so that the template sees the whole
 * class.
 */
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
    r.Add<MobileInput>();
    r.Add<SwayNBobScript>();
    r.Add<FirstPersonController>();
    r.Add<VirtualJoystick>();
    r.Add<VirtualTouch>();
    r.Add<WeaponHolder>();
    r.Add<DynamicRotateObject>();
    r.Add<TurnDeviceScreen>();
}

}  // namespace jw
