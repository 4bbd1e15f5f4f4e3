// WeaponHolder: shows the model of the selected washer gun and, on request (the change-gun button or
// the E key), steps to the directly following gun if it is unlocked, else back to gun 0. The choice
// lasts for the scene only; the saved selection is not changed.
#pragma once

#include <vector>

#include "platform/scene/Registry.hpp"

namespace jw {

class WeaponHolder : public Component {
  public:
    static constexpr const char* kTypeName = "WeaponHolder";
    static void Describe(TypeBuilder<WeaponHolder>& t);

    void OnFirstRun() override;
    void OnFrame() override;

    // Hides every gun model and shows model `crtGun`.
    void NextGun(int crtGun);

    int32_t currentGun = 0;
    std::vector<Ref<SceneObject>> guns;

  private:
    int32_t SavedGun() const;
    bool ChangeRequested() const;
    void ChangeGun();
    void SetGunShown(int index, bool shown);
};

}  // namespace jw
