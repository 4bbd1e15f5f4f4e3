// The game's own automation-driver commands, added to the engine's table (see platform/driver/).
#pragma once

namespace jw {
class Driver;
void AddGameCommands(Driver& driver);
}  // namespace jw
