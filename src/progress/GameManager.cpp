/*
 * Maps each progress property to one integer in the preferences store through the Read and Write
 * helpers. Since no value is cached, a change made directly in the store shows at the next read,
 * and a setter's effect does not depend on which instance it was called on. Creation seeds a new
 * store first and registers the instance afterwards.
 */
#include "progress/GameManager.hpp"

#include "platform/prefs/PreferencesStore.hpp"
#include "progress/ProgressKeys.hpp"

namespace jw {

namespace {

// Absent keys read 0, so one query is enough.
int32_t Read(const char* key) {
    return PreferencesStore::Current().GetInt(key);
}

// The value is passed on without a range check, so limits such as a balance that must not go below
// zero are up to the caller.
void Write(const char* key, int32_t value) {
    PreferencesStore::Current().SetInt(key, value);
}

}  // namespace

void GameManager::Describe(TypeBuilder<GameManager>&) {
    // No scene fields: the properties live in the preferences store, not in the scene. They are not
    // registered as fields, because a scene file setting one would write the store while it loads.
}

void GameManager::OnCreate() {
    PreferencesStore& store = PreferencesStore::Current();
    // A separate marker key tells a first run, not the coin balance, so a player who has spent
    // everything is not given the coins again.
    if (!store.HasKey(keys::kDefaultSetting)) {
        // Added to the balance instead of replacing it: a store that already holds 200 coins ends
        // at 1200.
        TotalCoins(TotalCoins() + kFirstRunCoins);
        store.SetInt(keys::kUnlockedGun0, 1);
        store.SetInt(keys::kDefaultSetting, 1);
    }
    // Registered after the defaults, so code that reaches the manager through Instance() finds
    // them already written.
    Instance(this);
}

// clang-format off
int32_t GameManager::TotalCoins() const { return Read(keys::kTotalCoins); }
void GameManager::TotalCoins(int32_t value) { Write(keys::kTotalCoins, value); }
int32_t GameManager::CurrentMode() const { return Read(keys::kCurrentMode); }
void GameManager::CurrentMode(int32_t value) { Write(keys::kCurrentMode, value); }
// Modes count from 0 but their keys from 1: mode 0 uses kCurrentLevel1 and kUnlockedLevel1, mode 3
// uses kCurrentLevel4 and kUnlockedLevel4.
int32_t GameManager::mode0CurrentLevel() const { return Read(keys::kCurrentLevel1); }
void GameManager::mode0CurrentLevel(int32_t value) { Write(keys::kCurrentLevel1, value); }
int32_t GameManager::mode0UnlockedLevel() const { return Read(keys::kUnlockedLevel1); }
void GameManager::mode0UnlockedLevel(int32_t value) { Write(keys::kUnlockedLevel1, value); }
int32_t GameManager::mode1CurrentLevel() const { return Read(keys::kCurrentLevel2); }
void GameManager::mode1CurrentLevel(int32_t value) { Write(keys::kCurrentLevel2, value); }
int32_t GameManager::mode1UnlockLevel() const { return Read(keys::kUnlockedLevel2); }
void GameManager::mode1UnlockLevel(int32_t value) { Write(keys::kUnlockedLevel2, value); }
int32_t GameManager::mode2CurrentLevel() const { return Read(keys::kCurrentLevel3); }
void GameManager::mode2CurrentLevel(int32_t value) { Write(keys::kCurrentLevel3, value); }
int32_t GameManager::mode2UnlockLevel() const { return Read(keys::kUnlockedLevel3); }
void GameManager::mode2UnlockLevel(int32_t value) { Write(keys::kUnlockedLevel3, value); }
int32_t GameManager::mode3CurrentLevel() const { return Read(keys::kCurrentLevel4); }
void GameManager::mode3CurrentLevel(int32_t value) { Write(keys::kCurrentLevel4, value); }
int32_t GameManager::mode3UnlockLevel() const { return Read(keys::kUnlockedLevel4); }
void GameManager::mode3UnlockLevel(int32_t value) { Write(keys::kUnlockedLevel4, value); }
// With no selection stored this reads 0, the gun that the first run unlocks.
int32_t GameManager::SelectedGun() const { return Read(keys::kCurrentSelectedGun); }
void GameManager::SelectedGun(int32_t value) { Write(keys::kCurrentSelectedGun, value); }
int32_t GameManager::UnlockedMode() const { return Read(keys::kUnlockedMode); }
void GameManager::UnlockedMode(int32_t value) { Write(keys::kUnlockedMode, value); }
int32_t GameManager::SoundPref_int() const { return Read(keys::kSoundPref); }
void GameManager::SoundPref_int(int32_t value) { Write(keys::kSoundPref, value); }
int32_t GameManager::MusicPref_int() const { return Read(keys::kMusicPref); }
void GameManager::MusicPref_int(int32_t value) { Write(keys::kMusicPref, value); }
// clang-format on

}  // namespace jw
