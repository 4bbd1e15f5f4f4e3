/*
 * One process-wide atomic pointer names the store in use; SetCurrent publishes it and both getters
 * read it without a lock. The release store pairs with their acquire loads, so a thread that sees
 * the pointer also sees the store fully set up.
 */
#include "platform/prefs/PreferencesStore.hpp"

#include <atomic>
#include <cassert>

#include "platform/log/Log.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"

namespace jw {

namespace {

std::atomic<PreferencesStore*> g_current{nullptr};

}  // namespace

PreferencesStore& PreferencesStore::Current() {
    PreferencesStore* store = g_current.load(std::memory_order_acquire);
    assert(store != nullptr && "PreferencesStore::Current() before SetCurrent(): the app must set the store");
    if (store != nullptr) return *store;
    static MemoryPreferencesStore fallback;
    static std::atomic<bool> reported{false};
    // exchange lets exactly one caller see false, so threads racing here log once.
    if (!reported.exchange(true))
        Log::Error(
            "PreferencesStore::Current() was used before the app set a store; saved values go to "
            "memory and will be lost. Call PreferencesStore::SetCurrent() at start-up.");
    return fallback;
}

PreferencesStore* PreferencesStore::CurrentIfSet() {
    return g_current.load(std::memory_order_acquire);
}

void PreferencesStore::SetCurrent(PreferencesStore* store) {
    g_current.store(store, std::memory_order_release);
}

}  // namespace jw
