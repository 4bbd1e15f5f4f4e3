// Registration of the menus, the gun shop and the scene flow: every component type and static value of this
// folder.
#pragma once

namespace jw {
class Registry;
void RegisterMenusTypes(Registry& r);
}  // namespace jw
