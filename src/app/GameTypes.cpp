#include "app/GameTypes.hpp"

#include "platform/EngineTypes.hpp"

namespace jw {

void RegisterAllTypes() {
    RegisterEngineTypes();
    // The game's components, one line each.
}

}  // namespace jw
