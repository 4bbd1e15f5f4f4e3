// GunSelection: the main menu's gun shop. A row of gun buttons and a showcase of the chosen gun with
// five stat bars; locked guns are bought with coins, an owned (or free) gun becomes the saved current
// gun and is played through the loading panel.
//
// NOTE: each gun button's children are used by position: the first is the selection mark, the second
// the unselected look, the third is left alone and the fourth is the lock mark.
#pragma once

#include <cstdint>
#include <vector>

#include "menus/GunsInfo.hpp"
#include "platform/scene/MissingReferences.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "progress/GameManager.hpp"

namespace jw {

class GunSelection : public Component {
  public:
    static constexpr const char* kTypeName = "GunSelection";
    static void Describe(TypeBuilder<GunSelection>& t);

    void OnFirstRun() override;

    void LockSystem();
    void SelectedGun();
    void SelectGun(int indx);
    void BtnBuyGun();
    void BtnPlayGame();
    void ActiveGun(bool isActive);
    void GunsModelActivation(bool active);
    void LastSelectedGunOnBackButtonPress();

    // The saved ownership test: the gun's key holds exactly 1.
    static bool IsOwned(int gun);
    // Owned, or free by the price table.
    bool IsAvailable(int gun) const;
    // The gameplay scene of a mode: 2 to 4 for modes 0 to 2, 5 for any other mode.
    static int GameplayIndexOfMode(int mode);

    Ref<GameManager> mgr;
    std::vector<GunsInfo> guns;
    std::vector<Ref<Button>> btnGuns;
    std::vector<Ref<Image>> imageFill;
    Ref<Button> btnGamePlay;
    Ref<Button> btnBuyGun;
    Ref<Text> txtGunPrice;
    Ref<Text> txtTotalcoins;
    Ref<SceneObject> gunModels;
    Ref<SceneObject> pnlLoading;
    bool isUnlocked = false;
    std::vector<int32_t> gunPrice{0, 10000, 50000, 150000, 300000};
    int32_t selectedGun = 0;
    int32_t lastUnlockedGunIndex = 0;

  private:
    bool InCatalogue(int gun, const char* what);
    int32_t PriceOf(int gun) const;
    void ShowModel(int gun, bool shown);
    void MarkButton(int gun, bool selected);
    void ShowStats(int gun);
    // The showcase, the button marks and the stat bars move from selectedGun to `gun`.
    void ShowOnPanel(int gun);
    void ShowCoins(int32_t coins);
    void SaveCurrentIfOwned(int gun);

    MissingReferences missing_{this};
};

}  // namespace jw
