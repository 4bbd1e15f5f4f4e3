// The saved-progress keys of the preferences store, every one the game uses, exactly as stored. Absent
// keys read 0; yes/no keys hold 1 for yes. The per-mode level keys carry the mode index plus 1.
#pragma once

#include <fmt/format.h>

#include <string>

namespace jw::keys {

inline constexpr const char* kTotalCoins = "totalCoins";
inline constexpr const char* kCurrentMode = "currentMode";
inline constexpr const char* kCurrentLevel1 = "currentLevel1";
inline constexpr const char* kCurrentLevel2 = "currentLevel2";
inline constexpr const char* kCurrentLevel3 = "currentLevel3";
inline constexpr const char* kCurrentLevel4 = "currentLevel4";
inline constexpr const char* kUnlockedLevel1 = "unlockedLevel1";
inline constexpr const char* kUnlockedLevel2 = "unlockedLevel2";
inline constexpr const char* kUnlockedLevel3 = "unlockedLevel3";
inline constexpr const char* kUnlockedLevel4 = "unlockedLevel4";
inline constexpr const char* kUnlockedMode = "unlockedMode";
inline constexpr const char* kNewModeUnlocked = "NewModeUnlocked";
inline constexpr const char* kCurrentSelectedGun = "CurrentSelectedGun_Pref";
// Read as the gun before the one the unlock panel offers; nothing writes it.
inline constexpr const char* kUnlockedGun = "UnlockedGun_Pref";
inline constexpr const char* kUnlockedGun0 = "unlockedGun0";
inline constexpr const char* kDefaultSetting = "defaultSetting";
inline constexpr const char* kCurrentCharacterIndex = "currentCharacterIndex";
inline constexpr const char* kFillAmount = "fillAmount";  // the one float key
inline constexpr const char* kCharacter = "character";
inline constexpr const char* kSoundPref = "Sound_Pref";
inline constexpr const char* kMusicPref = "Music_Pref";
inline constexpr const char* kHasRated = "hasRated";
inline constexpr const char* kPrivacy = "privacy";

// "UnlockedGun_Pref3": gun 3 is owned.
inline std::string UnlockedGunKey(int gun) {
    return fmt::format("{}{}", kUnlockedGun, gun);
}
// "character3": how many times gun 3 was unlocked by video.
inline std::string CharacterKey(int gun) {
    return fmt::format("character{0}", gun);
}

}  // namespace jw::keys
