// Registration of the cleaning core: every component type and static value of this folder.
#pragma once

namespace jw {
class Registry;
void RegisterCoreTypes(Registry& r);
}  // namespace jw
