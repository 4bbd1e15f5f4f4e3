// The driver's "bot" command: the level bot plays the level of the loaded gameplay scene to its end,
// for end-to-end tests and QA runs that need a level cleaned the way a player would clean it.
#pragma once

namespace jw {

class Driver;

void AddBotCommand(Driver& driver);

}  // namespace jw
