// LookSpeed: the player's look-speed setting, a step from 1 (slowest) to 10 (fastest) kept in the
// preferences store under "LookSpeed_Pref" like the music and sound switches. Step 5, also what an
// absent key means, leaves the controller's own `sensitivity` as the scene set it; each step is a
// fifth of it, so 1 turns at a fifth and 10 at twice that speed. The main menu's settings panel
// writes it, the first-person controller reads it when it first runs.
#pragma once

#include <cstdint>

namespace jw {

class LookSpeed {
  public:
    static constexpr const char* kKey = "LookSpeed_Pref";
    static constexpr int32_t kSlowest = 1;
    static constexpr int32_t kFastest = 10;
    static constexpr int32_t kDefault = 5;

    // The saved step; an absent key, or a value outside 1..10 a hand-edited store may hold, is 5.
    static int32_t Saved();
    // Saves `step`, brought into 1..10.
    static void Save(int32_t step);
    // What the controller's sensitivity is multiplied by at `step`.
    static float Factor(int32_t step) { return static_cast<float>(step) / static_cast<float>(kDefault); }
};

}  // namespace jw
