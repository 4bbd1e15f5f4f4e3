/*
 * Runs the gun shop panel: browsing, buying and starting play with the chosen gun. selectedGun is
 * the gun on show, which may be locked, while the preferences store holds which guns are owned and
 * which one is current. Each change of gun follows one path: redraw the panel, move selectedGun,
 * refresh the locks and the buy or play button, then save the gun if it is owned. Catalogue prices
 * must be filled in before any lock is worked out.
 */
#include "menus/GunSelection.hpp"

#include <fmt/format.h>

#include "menus/Loading.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

using keys::UnlockedGunKey;
constexpr const char* kCurrentGunKey = keys::kCurrentSelectedGun;

void ShowChild(const Ref<Button>& button, size_t child, bool shown) {
    if (Button* b = button.Get())
        if (SceneObject* c = b->Object()->Child(child)) c->SetActive(shown);
}

void ShowObject(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void ShowButton(const Ref<Button>& button, bool shown) {
    if (Button* b = button.Get()) b->Object()->SetActive(shown);
}

// These are child positions under each gun button, so the order of the children in the scene must
// match them.
constexpr size_t kSelectionMark = 0;
constexpr size_t kUnselectedLook = 1;
constexpr size_t kLockMark = 3;

}  // namespace

void GunSelection::Describe(TypeBuilder<GunSelection>& t) {
    t.Field("mgr", &GunSelection::mgr).Required();
    t.Field("guns", &GunSelection::guns);
    t.Field("btnGuns", &GunSelection::btnGuns);
    t.Field("imageFill", &GunSelection::imageFill);
    t.Field("btnGamePlay", &GunSelection::btnGamePlay);
    t.Field("btnBuyGun", &GunSelection::btnBuyGun);
    t.Field("txtGunPrice", &GunSelection::txtGunPrice);
    t.Field("txtTotalcoins", &GunSelection::txtTotalcoins);
    t.Field("gunModels", &GunSelection::gunModels);
    t.Field("pnlLoading", &GunSelection::pnlLoading);
    t.Field("isUnlocked", &GunSelection::isUnlocked);
    t.Field("gunPrice", &GunSelection::gunPrice);
    t.Field("selectedGun", &GunSelection::selectedGun);
    t.Field("lastUnlockedGunIndex", &GunSelection::lastUnlockedGunIndex);
    t.Operation("LockSystem", &GunSelection::LockSystem);
    t.Operation("SelectedGun", &GunSelection::SelectedGun);
    t.Operation("SelectGun", &GunSelection::SelectGun);
    t.Operation("BtnBuyGun", &GunSelection::BtnBuyGun);
    t.Operation("BtnPlayGame", &GunSelection::BtnPlayGame);
    t.Operation("ActiveGun", &GunSelection::ActiveGun);
    t.Operation("GunsModelActivation", &GunSelection::GunsModelActivation);
    t.Operation("LastSelectedGunOnBackButtonPress", &GunSelection::LastSelectedGunOnBackButtonPress);
}

bool GunSelection::IsOwned(int gun) {
    return PreferencesStore::Current().GetInt(UnlockedGunKey(gun)) == 1;
}

// A gun with price 0 can be used without a stored unlock. An index outside the catalogue also has
// price 0 and so counts as available, which is why callers check the range first where it matters.
bool GunSelection::IsAvailable(int gun) const {
    return IsOwned(gun) || PriceOf(gun) == 0;
}

// Modes 0, 1 and 2 map to indices 2, 3 and 4; every other mode, negative ones included, gets 5.
int GunSelection::GameplayIndexOfMode(int mode) {
    switch (mode) {
        case 0:
            return 2;
        case 1:
            return 3;
        case 2:
            return 4;
        default:
            return 5;
    }
}

bool GunSelection::InCatalogue(int gun, const char* what) {
    if (gun >= 0 && static_cast<size_t>(gun) < guns.size()) return true;
    Log::Error(
        fmt::format("GunSelection.{}: gun {} is not in the catalogue of {} guns", what, gun, guns.size()),
        this);
    return false;
}

int32_t GunSelection::PriceOf(int gun) const {
    return gun >= 0 && static_cast<size_t>(gun) < guns.size() ? guns[static_cast<size_t>(gun)].gunPrice : 0;
}

void GunSelection::ShowModel(int gun, bool shown) {
    if (gun >= 0 && static_cast<size_t>(gun) < guns.size())
        ShowObject(guns[static_cast<size_t>(gun)].gunModel, shown);
}

void GunSelection::MarkButton(int gun, bool selected) {
    if (gun < 0 || static_cast<size_t>(gun) >= btnGuns.size()) return;
    ShowChild(btnGuns[static_cast<size_t>(gun)], kSelectionMark, selected);
    ShowChild(btnGuns[static_cast<size_t>(gun)], kUnselectedLook, !selected);
}

// The index is not checked here, so callers must have passed it through InCatalogue. Bars and
// values are paired by position, and the shorter list ends the loop.
void GunSelection::ShowStats(int gun) {
    const GunsInfo& g = guns[static_cast<size_t>(gun)];
    const float stats[] = {g.pressure, g.Accuracy, g.Angle, g.Time, g.stability};
    for (size_t i = 0; i < imageFill.size() && i < std::size(stats); ++i)
        if (Image* bar = imageFill[i].Get()) bar->fillAmount = stats[i];
}

// selectedGun must still be the previous gun here, so callers assign it afterwards. Hiding before
// showing keeps the model visible when both are the same gun.
void GunSelection::ShowOnPanel(int gun) {
    ShowModel(selectedGun, false);
    MarkButton(selectedGun, false);
    ShowModel(gun, true);
    MarkButton(gun, true);
    ShowStats(gun);
}

void GunSelection::ShowCoins(int32_t coins) {
    if (Text* label = txtTotalcoins.Get()) label->text = fmt::format("{}", coins);
}

// Tests ownership, not availability: a free gun without a stored unlock can be played but is not
// saved as the current one.
void GunSelection::SaveCurrentIfOwned(int gun) {
    if (IsOwned(gun)) PreferencesStore::Current().SetInt(kCurrentGunKey, gun);
}

void GunSelection::OnFirstRun() {
    PreferencesStore& store = PreferencesStore::Current();
    // A missing current-gun key marks a fresh store; gun 0 is then made both current and owned, so
    // there is a gun to play with from the start.
    if (!store.HasKey(kCurrentGunKey)) {
        store.SetInt(kCurrentGunKey, 0);
        store.SetInt(UnlockedGunKey(0), 1);
        store.Flush();
    }
    selectedGun = store.GetInt(kCurrentGunKey);
    // A saved index that no longer fits the catalogue falls back to gun 0. With an empty catalogue
    // the saved value is kept.
    if (!guns.empty() && !InCatalogue(selectedGun, "OnFirstRun")) selectedGun = 0;
    if (GameManager* m = missing_.Need(mgr, "mgr")) ShowCoins(m->TotalCoins());
    for (size_t i = 0; i < guns.size(); ++i) {
        ShowObject(guns[i].gunModel, false);
        // Prices come from the separate gunPrice list; guns beyond its end keep their own. This
        // has to precede LockSystem and SelectedGun, which read the catalogue price.
        if (i < gunPrice.size()) guns[i].gunPrice = gunPrice[i];
    }
    ShowModel(selectedGun, true);
    for (size_t i = 0; i < btnGuns.size(); ++i) ShowChild(btnGuns[i], kSelectionMark, false);
    MarkButton(selectedGun, true);
    for (size_t i = 0; i < btnGuns.size(); ++i) {
        if (Button* b = btnGuns[i].Get()) {
            const int gun = static_cast<int>(i);
            // The listener holds a reference that can be tested and its own copy of the index, so
            // a press after this component is gone does nothing.
            Ref<GunSelection> self(this);
            b->AddPressListener([self, gun] {
                if (GunSelection* s = self.Get()) s->SelectGun(gun);
            });
        }
    }
    LockSystem();
    SelectedGun();
}

void GunSelection::LockSystem() {
    for (size_t i = 0; i < guns.size(); ++i) {
        // isUnlocked is only a working value here: after the loop it holds the answer for the last
        // gun, not for the selected one.
        isUnlocked = IsAvailable(static_cast<int>(i));
        if (i < btnGuns.size()) ShowChild(btnGuns[i], kLockMark, !isUnlocked);
    }
}

// Offers either buying or playing, never both. A gun priced 500 and not owned shows BUY: 500; an
// available one clears the price text.
void GunSelection::SelectedGun() {
    const bool locked = !IsAvailable(selectedGun);
    ShowButton(btnBuyGun, locked);
    ShowButton(btnGamePlay, !locked);
    if (Text* label = txtGunPrice.Get())
        label->text = locked ? fmt::format("BUY: {}", PriceOf(selectedGun)) : "";
}

void GunSelection::SelectGun(int indx) {
    if (!InCatalogue(indx, "SelectGun")) return;
    ShowOnPanel(indx);
    // Remembers the last usable gun, so that going back from a locked one has somewhere to return
    // to.
    if (IsAvailable(indx)) lastUnlockedGunIndex = indx;
    selectedGun = indx;
    LockSystem();
    SelectedGun();
    // A locked gun is shown and priced but never becomes the saved current gun.
    SaveCurrentIfOwned(selectedGun);
}

void GunSelection::BtnBuyGun() {
    GameManager* m = missing_.Need(mgr, "mgr");
    if (m == nullptr || !InCatalogue(selectedGun, "BtnBuyGun")) return;
    const int32_t price = PriceOf(selectedGun);
    // Having exactly the price is enough: 500 coins buy a gun for 500 and leave 0.
    if (m->TotalCoins() < price) return;
    m->TotalCoins(m->TotalCoins() - price);
    // The unlock is stored before LockSystem and SelectGun run, because both read ownership back
    // from the store.
    PreferencesStore::Current().SetInt(UnlockedGunKey(selectedGun), 1);
    ShowCoins(m->TotalCoins());
    ShowButton(btnBuyGun, false);
    ShowButton(btnGamePlay, true);
    PreferencesStore::Current().Flush();
    LockSystem();
    // Selecting the same gun again, now owned, records it as the last usable gun and saves it as
    // the current one.
    SelectGun(selectedGun);
}

void GunSelection::BtnPlayGame() {
    GameManager* m = missing_.Need(mgr, "mgr");
    if (m == nullptr) return;
    // The gun on show is handed over as it stands; SelectedGun hides the play button while that
    // gun is locked.
    m->SelectedGun(selectedGun);
    ShowObject(pnlLoading, true);
    Loading::BuildIndex(GameplayIndexOfMode(m->CurrentMode()));
    if (AdsManager* ads = AdsManager::Instance()) ads->ShowInterstitial();
    ActiveGun(false);
}

void GunSelection::LastSelectedGunOnBackButtonPress() {
    // Drops a locked gun that was only being looked at: after usable gun 2 and then locked gun 4,
    // this brings back gun 2.
    const int g = lastUnlockedGunIndex;
    if (!InCatalogue(g, "LastSelectedGunOnBackButtonPress")) return;
    ShowOnPanel(g);
    selectedGun = g;
    LockSystem();
    SelectedGun();
    SaveCurrentIfOwned(g);
}

void GunSelection::ActiveGun(bool isActive) {
    // Acts on the selected gun's model alone, whereas GunsModelActivation switches the one object
    // held in gunModels.
    ShowModel(selectedGun, isActive);
}

void GunSelection::GunsModelActivation(bool active) {
    ShowObject(gunModels, active);
}

}  // namespace jw
