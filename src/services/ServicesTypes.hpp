// Registration of advertising, consent, notifications, review and app services: every component type and
// static value of this folder.
#pragma once

namespace jw {
class Registry;
void RegisterServicesTypes(Registry& r);
}  // namespace jw
