/*
 * Clamps the look-speed step on writing and replaces an out-of-range one on reading: Save(11)
 * stores 10, while a stored 11 reads as 5.
 */
#include "player/LookSpeed.hpp"

#include <algorithm>

#include "platform/prefs/PreferencesStore.hpp"

namespace jw {

int32_t LookSpeed::Saved() {
    const int32_t step = PreferencesStore::Current().GetInt(kKey);
    return step < kSlowest || step > kFastest ? kDefault : step;
}

void LookSpeed::Save(int32_t step) {
    PreferencesStore::Current().SetInt(kKey, std::clamp(step, kSlowest, kFastest));
}

}  // namespace jw
