/*
 * Keeps one gun model of the list visible and swaps it on request. The first run takes the saved
 * selection, falls back to gun 0 if that number has no model, and shows it. From then on the frame
 * call polls for a change request, and ChangeGun moves currentGun and shows the new model through
 * NextGun. NextGun does not touch currentGun, so the code here sets the index before calling it.
 */
#include "player/WeaponHolder.hpp"

#include <fmt/format.h>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "player/MobileInput.hpp"
#include "progress/GameManager.hpp"

namespace jw {

void WeaponHolder::Describe(TypeBuilder<WeaponHolder>& t) {
    t.Field("currentGun", &WeaponHolder::currentGun);
    t.Field("guns", &WeaponHolder::guns);
    t.Operation("NextGun", &WeaponHolder::NextGun);
}

int32_t WeaponHolder::SavedGun() const {
    if (const GameManager* manager = GameManager::Instance()) return manager->SelectedGun();
    Log::Error("WeaponHolder: there is no GameManager to read the selected gun from; gun 0 is shown", this);
    return 0;
}

void WeaponHolder::OnFirstRun() {
    currentGun = SavedGun();
    Log::Warning(fmt::format("Current Gun: {}", currentGun), this);
    // A saved number without a model (a damaged store, a scene with fewer guns) would show nothing
    // and index past the list; the first gun stands in.
    if (currentGun < 0 || currentGun >= static_cast<int>(guns.size())) {
        Log::Error(fmt::format("WeaponHolder: saved gun {} has no model among its {} guns; gun 0 is shown",
                               currentGun, guns.size()),
                   this);
        currentGun = 0;
    }
    NextGun(currentGun);
}

void WeaponHolder::SetGunShown(int index, bool shown) {
    SceneObject* gun = guns[static_cast<size_t>(index)].Get();
    if (gun != nullptr)
        gun->SetActive(shown);
    else
        Log::Error(fmt::format("WeaponHolder: 'guns[{}]' is gone; it is neither shown nor hidden", index),
                   this);
}

void WeaponHolder::NextGun(int crtGun) {
    if (crtGun < 0 || crtGun >= static_cast<int>(guns.size())) {
        Log::Error(fmt::format("WeaponHolder.NextGun({}): there are only {} guns", crtGun, guns.size()),
                   this);
        return;
    }
    for (int i = 0; i < static_cast<int>(guns.size()); ++i)
        if (i != crtGun) SetGunShown(i, false);
    SetGunShown(crtGun, true);
}

bool WeaponHolder::ChangeRequested() const {
    const MobileInput* controls = MobileInput::Instance();
    // Without touch controls in the scene the key alone still works.
    return Input::Main().KeyDown(Key::E) || (controls != nullptr && controls->IsChange());
}

void WeaponHolder::OnFrame() {
    if (ChangeRequested()) ChangeGun();
}

void WeaponHolder::ChangeGun() {
    const int count = static_cast<int>(guns.size());
    // currentGun is a public scene field and SetGunShown indexes without a check, so the range is
    // tested here first.
    if (currentGun >= 0 && currentGun < count) SetGunShown(currentGun, false);
    // Only the directly following gun is reachable; a locked one ends the cycle at gun 0.
    const bool nextUnlocked =
        PreferencesStore::Current().GetInt(fmt::format("UnlockedGun_Pref{}", currentGun + 1)) == 1;
    // With three guns, gun 0 steps to gun 1 if UnlockedGun_Pref1 is 1; gun 2 is the last and goes
    // to 0 whatever the store says about gun 3.
    currentGun = currentGun < count - 1 && nextUnlocked ? currentGun + 1 : 0;
    NextGun(currentGun);
    // Lowers the flag ChangeRequested reads; left raised, it would ask for another step on the
    // next frame.
    if (MobileInput* controls = MobileInput::Instance()) controls->IsChange(false);
}

}  // namespace jw
