/*
 * Puts the cleaning components into the registry it is given, so that scenes can name them;
 * RegisterAllTypes calls it once the engine's own types are registered.
 */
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
    r.Add<ObjectDirt>();
    r.Add<WasherGun>();
    r.Add<WaterUsage>();
    r.Add<ObjectDirtVisualizer>();
    r.Add<ObjectBlinkScript>();
    r.Add<DissolveController>();
    r.Add<JetAim>();
    r.Add<JetSounds>();
}

}  // namespace jw
