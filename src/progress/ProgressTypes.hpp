// Registration of saved progress, levels and the gameplay HUD: every component type and static value of this
// folder.
#pragma once

namespace jw {
class Registry;
void RegisterProgressTypes(Registry& r);
}  // namespace jw
