// Settings files: the input as the player's override over the shipped defaults, and as the defaults
// themselves (with an override of the same text).
#include "FuzzSupport.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/base/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jw::fuzz::InitEngineOnce();
    const auto file = jw::fuzz::WriteScratch("settings.json", data, size);
    jw::Settings overridden;
    if (!overridden.Load(jw::AssetPaths::DataRoot() / "settings.json", file)) std::abort();  // defaults hold
    jw::Settings defaults;
    (void)defaults.Load(file, file);
    return 0;
}
