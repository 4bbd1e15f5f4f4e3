// `jetwash --validate-levels`: plays every level of every mode with the bot, from saved progress that
// points at that level, first with the first gun and then with the best, and prints one line per level
// and a summary. Fails (non-zero) when a level cannot be completed, or is completed with the first gun
// with less than a quarter of the countdown or of the tank to spare. The player's own saved progress is
// not touched: the run keeps its values in memory.
#pragma once

#include <ostream>

namespace jw {

int RunLevelValidation(std::ostream& out);

}  // namespace jw
