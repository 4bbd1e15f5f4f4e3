#include "progress/GameplaySettings.hpp"

namespace jw {

bool GameplaySettings::isTimeStart = false;

}  // namespace jw
