#include "menus/MenusTypes.hpp"

#include "platform/scene/Registry.hpp"

namespace jw {

void RegisterMenusTypes([[maybe_unused]] Registry& r) {}

}  // namespace jw
