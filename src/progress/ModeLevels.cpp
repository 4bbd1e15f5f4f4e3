#include "progress/ModeLevels.hpp"

#include <algorithm>

#include "progress/GameManager.hpp"

namespace jw {

namespace {

struct Pair {
    int32_t (GameManager::*current)() const;
    void (GameManager::*setCurrent)(int32_t);
    int32_t (GameManager::*unlocked)() const;
    void (GameManager::*setUnlocked)(int32_t);
};

// Index = mode. The second name of each pair is spelled as the saved progress spells it.
constexpr Pair kPairs[] = {
    {&GameManager::mode0CurrentLevel, &GameManager::mode0CurrentLevel, &GameManager::mode0UnlockedLevel,
     &GameManager::mode0UnlockedLevel},
    {&GameManager::mode1CurrentLevel, &GameManager::mode1CurrentLevel, &GameManager::mode1UnlockLevel,
     &GameManager::mode1UnlockLevel},
    {&GameManager::mode2CurrentLevel, &GameManager::mode2CurrentLevel, &GameManager::mode2UnlockLevel,
     &GameManager::mode2UnlockLevel},
    {&GameManager::mode3CurrentLevel, &GameManager::mode3CurrentLevel, &GameManager::mode3UnlockLevel,
     &GameManager::mode3UnlockLevel},
};

}  // namespace

int32_t ModeLevels::Current(const GameManager& mgr, int32_t mode) {
    return HasPair(mode) ? (mgr.*kPairs[mode].current)() : 0;
}

int32_t ModeLevels::Unlocked(const GameManager& mgr, int32_t mode) {
    return HasPair(mode) ? (mgr.*kPairs[mode].unlocked)() : 0;
}

void ModeLevels::Current(GameManager& mgr, int32_t mode, int32_t level) {
    if (HasPair(mode)) (mgr.*kPairs[mode].setCurrent)(level);
}

void ModeLevels::Unlocked(GameManager& mgr, int32_t mode, int32_t level) {
    if (HasPair(mode)) (mgr.*kPairs[mode].setUnlocked)(level);
}

bool ModeLevels::Advance(GameManager& mgr, int32_t mode) {
    if (!HasPair(mode)) return false;
    if (Current(mgr, mode) == Unlocked(mgr, mode)) {
        Current(mgr, mode, Current(mgr, mode) + 1);
        Unlocked(mgr, mode, Unlocked(mgr, mode) + 1);
    }
    return true;
}

void ModeLevels::StepBack(GameManager& mgr, int32_t mode) {
    Current(mgr, mode, std::max(Current(mgr, mode) - 1, 0));
    Unlocked(mgr, mode, std::max(Unlocked(mgr, mode) - 1, 0));
}

}  // namespace jw
