// The engine half of FuzzSupport.hpp, for harnesses that load scenes or run commands.
#include "FuzzSupport.hpp"
#include "app/GameTypes.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"

namespace jw::fuzz {

void InitEngineOnce() {
    static const bool done = [] {
        Log::SetStandardError(false);
        RegisterAllTypes();
        AssetPaths::SetRoots(JETWASH_FUZZ_DATA_ROOT, JETWASH_FUZZ_BAKED_ROOT);
        static MemoryPreferencesStore store;
        PreferencesStore::SetCurrent(&store);
        return true;
    }();
    (void)done;
}

}  // namespace jw::fuzz
