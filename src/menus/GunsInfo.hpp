// GunsInfo: one entry of the gun catalogue, filled in by the menu scene: the showcase model, the
// display name and the five display-only stat values the shop's bars show.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Registry.hpp"

namespace jw {

struct GunsInfo {
    static void Describe(TypeBuilder<GunsInfo>& t);

    // Overwritten from the shop's price table when the shop starts.
    int32_t gunPrice = 0;
    Ref<SceneObject> gunModel;
    std::string weaponName;
    float pressure = 0;
    float Accuracy = 0;
    float Angle = 0;
    float Time = 0;
    float stability = 0;
};

}  // namespace jw
