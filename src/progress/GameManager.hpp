// GameManager: typed access to the most used saved-progress keys, and the first-run defaults (1000
// coins and the first gun). It keeps nothing of its own: every property reads or writes the
// preferences store on each access, so any instance answers the same.
#pragma once

#include <cstdint>

#include "platform/scene/Registry.hpp"
#include "platform/scene/SingleInstance.hpp"

namespace jw {

class GameManager : public Component, public SingleInstance<GameManager> {
  public:
    static constexpr const char* kTypeName = "GameManager";
    static constexpr int32_t kFirstRunCoins = 1000;

    static void Describe(TypeBuilder<GameManager>& t);
    // Applies the first-run defaults once per install, then becomes the instance.
    void OnCreate() override;

    int32_t TotalCoins() const;
    void TotalCoins(int32_t value);
    int32_t CurrentMode() const;
    void CurrentMode(int32_t value);
    int32_t mode0CurrentLevel() const;
    void mode0CurrentLevel(int32_t value);
    int32_t mode0UnlockedLevel() const;
    void mode0UnlockedLevel(int32_t value);
    int32_t mode1CurrentLevel() const;
    void mode1CurrentLevel(int32_t value);
    int32_t mode1UnlockLevel() const;
    void mode1UnlockLevel(int32_t value);
    int32_t mode2CurrentLevel() const;
    void mode2CurrentLevel(int32_t value);
    int32_t mode2UnlockLevel() const;
    void mode2UnlockLevel(int32_t value);
    int32_t mode3CurrentLevel() const;
    void mode3CurrentLevel(int32_t value);
    int32_t mode3UnlockLevel() const;
    void mode3UnlockLevel(int32_t value);
    int32_t SelectedGun() const;
    void SelectedGun(int32_t value);
    int32_t UnlockedMode() const;
    void UnlockedMode(int32_t value);
    int32_t SoundPref_int() const;
    void SoundPref_int(int32_t value);
    int32_t MusicPref_int() const;
    void MusicPref_int(int32_t value);
};

}  // namespace jw
