// ModeLevels: the saved pair of levels that belongs to a mode (the level played next and the furthest
// level reached), and the advance that counting a completed level makes. Modes 0 to 3 have a pair;
// any other mode value has none.
#pragma once

#include <cstdint>

namespace jw {

class GameManager;

class ModeLevels {
  public:
    static bool HasPair(int32_t mode) { return mode >= 0 && mode <= 3; }

    // 0 for a mode without a pair.
    static int32_t Current(const GameManager& mgr, int32_t mode);
    static int32_t Unlocked(const GameManager& mgr, int32_t mode);
    // Nothing is written for a mode without a pair.
    static void Current(GameManager& mgr, int32_t mode, int32_t level);
    static void Unlocked(GameManager& mgr, int32_t mode, int32_t level);

    // When the current level is the furthest reached, both move on by one; replaying an earlier level
    // moves nothing. False for a mode without a pair.
    static bool Advance(GameManager& mgr, int32_t mode);
    // Undoes an advance: both go back by one, never below level 0.
    static void StepBack(GameManager& mgr, int32_t mode);
};

}  // namespace jw
