/*
 * Lists a catalogue entry's members by name for the scene data that fills them, so each quoted
 * name, mixed capitals included, must match that data.
 */
#include "menus/GunsInfo.hpp"

namespace jw {

void GunsInfo::Describe(TypeBuilder<GunsInfo>& t) {
    t.Field("gunPrice", &GunsInfo::gunPrice);
    t.Field("gunModel", &GunsInfo::gunModel);
    t.Field("weaponName", &GunsInfo::weaponName);
    t.Field("pressure", &GunsInfo::pressure);
    t.Field("Accuracy", &GunsInfo::Accuracy);
    t.Field("Angle", &GunsInfo::Angle);
    t.Field("Time", &GunsInfo::Time);
    t.Field("stability", &GunsInfo::stability);
}

}  // namespace jw
