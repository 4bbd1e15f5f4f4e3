// The menus' driver commands: the links the game would have opened, and the network switch.
#pragma once

namespace jw {
class Driver;
void AddMenuCommands(Driver& driver);
}  // namespace jw
