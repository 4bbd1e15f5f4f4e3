#include "menus/MenusTypes.hpp"

#include "menus/Loading.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

void RegisterMenusTypes([[maybe_unused]] Registry& r) {
    r.Add<Loading>("Loading");
    r.AddStatic(StaticInfo{"Loading.BuildIndex", [] { return Codec<int32_t>::Write(Loading::BuildIndex()); },
                           [](const Value& v) -> Status {
                               int32_t index = 0;
                               if (Status s = Codec<int32_t>::Read(v, index, {}); !s) return s;
                               Loading::BuildIndex(index);
                               return {};
                           }});
}

}  // namespace jw
