/*
 * Adds each component type to the registry that Registry::Main() returns; a further demo type
 * needs its own line here.
 */
#include "platform/demo/DemoTypes.hpp"

#include "platform/demo/Blinker.hpp"
#include "platform/demo/Counter.hpp"
#include "platform/demo/Spinner.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

void RegisterDemoTypes() {
    Registry& r = Registry::Main();
    r.Add<Spinner>();
    r.Add<Blinker>();
    r.Add<Counter>();
}

}  // namespace jw
