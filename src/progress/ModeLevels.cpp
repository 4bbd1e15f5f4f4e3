#include "progress/ModeLevels.hpp"

#include <algorithm>

#include "progress/GameManager.hpp"

namespace jw {

// NOTE: plain switches rather than a table of member-function pointers: g++ 12 without optimisation
// indexed such a table with the level instead of the mode (the sanitizer build read past its end).
// The second name of each pair is spelled as the saved progress spells it.
int32_t ModeLevels::Current(const GameManager& mgr, int32_t mode) {
    switch (mode) {
        case 0:
            return mgr.mode0CurrentLevel();
        case 1:
            return mgr.mode1CurrentLevel();
        case 2:
            return mgr.mode2CurrentLevel();
        case 3:
            return mgr.mode3CurrentLevel();
        default:
            return 0;
    }
}

int32_t ModeLevels::Unlocked(const GameManager& mgr, int32_t mode) {
    switch (mode) {
        case 0:
            return mgr.mode0UnlockedLevel();
        case 1:
            return mgr.mode1UnlockLevel();
        case 2:
            return mgr.mode2UnlockLevel();
        case 3:
            return mgr.mode3UnlockLevel();
        default:
            return 0;
    }
}

void ModeLevels::Current(GameManager& mgr, int32_t mode, int32_t level) {
    switch (mode) {
        case 0:
            mgr.mode0CurrentLevel(level);
            break;
        case 1:
            mgr.mode1CurrentLevel(level);
            break;
        case 2:
            mgr.mode2CurrentLevel(level);
            break;
        case 3:
            mgr.mode3CurrentLevel(level);
            break;
        default:
            break;
    }
}

void ModeLevels::Unlocked(GameManager& mgr, int32_t mode, int32_t level) {
    switch (mode) {
        case 0:
            mgr.mode0UnlockedLevel(level);
            break;
        case 1:
            mgr.mode1UnlockLevel(level);
            break;
        case 2:
            mgr.mode2UnlockLevel(level);
            break;
        case 3:
            mgr.mode3UnlockLevel(level);
            break;
        default:
            break;
    }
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
