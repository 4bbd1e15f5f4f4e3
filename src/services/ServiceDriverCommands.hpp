// The services' automation-driver commands: the advertising formats' state, ending the showing
// advertisement, failing the next load, the consent form, reminders, the review dialog and the
// services' wall clock. Added to the driver beside the engine's and the game's commands.
#pragma once

namespace jw {
class Driver;
void AddServiceCommands(Driver& driver);
}  // namespace jw
