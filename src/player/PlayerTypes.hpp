// Registration of player control: every component type and static value of this folder.
#pragma once

namespace jw {
class Registry;
void RegisterPlayerTypes(Registry& r);
}  // namespace jw
