/*
 * Enters the menu component types, the gun record and one shared value into the registry it is
 * given. A new menu component needs its own Add line here.
 */
#include "menus/LookSpeedSetting.hpp"
#include "menus/MenusTypes.hpp"

#include "menus/AdTimer.hpp"
#include "menus/AudioManager.hpp"
#include "menus/GunSelection.hpp"
#include "menus/GunsInfo.hpp"
#include "menus/Loading.hpp"
#include "menus/MenuUi.hpp"
#include "menus/PanelNavigation.hpp"
#include "menus/RewardSlider.hpp"
#include "menus/Splash.hpp"
#include "menus/SplashLoading.hpp"
#include "menus/UnlockCharactersOnVideo.hpp"
#include "menus/WeaponUnlockWithReward.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

void RegisterMenusTypes([[maybe_unused]] Registry& r) {
    // A plain struct, not a Component, and without a kTypeName, so its name is given here.
    r.AddRecord<GunsInfo>("GunsInfo");
    r.Add<GunSelection>();
    r.Add<MenuUi>();
    r.Add<LookSpeedSetting>();
    r.Add<PanelNavigation>();
    r.Add<AudioManager>();
    r.Add<Splash>();
    r.Add<SplashLoading>();
    r.Add<Loading>();
    r.Add<AdTimer>();
    r.Add<RewardSlider>();
    r.Add<UnlockCharactersOnVideo>();
    r.Add<WeaponUnlockWithReward>();
    // Exposes the index Loading reads when its bar completes, so a write while the bar is still
    // running decides which scene loads.
    r.AddStatic(StaticInfo{"Loading.BuildIndex", [] { return Codec<int32_t>::Write(Loading::BuildIndex()); },
                           [](const Value& v) -> Status {
                               int32_t index = 0;
                               // An unreadable value returns its error before the setter runs, so
                               // the previous index stays.
                               if (Status s = Codec<int32_t>::Read(v, index, {}); !s) return s;
                               Loading::BuildIndex(index);
                               return {};
                           }});
}

}  // namespace jw
