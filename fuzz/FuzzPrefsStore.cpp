// The preferences store's open path on a damaged file: the input becomes progress.sqlite3 in a fresh
// data folder, the store opens it (repairing or refusing it as it must), is used a little and closes.
#include <cstdlib>

#include "FuzzSupport.hpp"
#include "platform/prefs/SqlitePreferencesStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jw::fuzz::InitEngineOnce();
    const auto dir = jw::fuzz::ScratchDir() / "prefs";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    jw::fuzz::WriteScratch("prefs/progress.sqlite3", data, size);
    auto store = jw::SqlitePreferencesStore::Open(dir);
    if (!store) return 0;
    jw::SqlitePreferencesStore& s = *store.value();
    (void)s.All();
    s.SetInt("coins", 12);
    if (s.SaveStatus() && s.GetInt("coins") != 12) std::abort();
    if (!s.CheckIntegrity()) std::abort();  // whatever came in, what is in use is sound
    return 0;
}
