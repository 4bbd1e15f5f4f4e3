// The gun shop: first-run ownership, the price table over the scene's prices, browsing locked guns,
// buying with enough and too few coins, playing a mode, and the back restore.
#include <gmock/gmock.h>

#include "MenusFixture.hpp"
#include "menus/GunSelection.hpp"
#include "menus/Loading.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

// Drives the gun shop through its methods and buttons and compares the saved preferences with the
// models, locks, buttons and price and coin lines on screen. A test saves its preferences before
// calling Start, since the shop reads them while it sets itself up. Looking at a gun and having it
// are separate states: SelectGun changes what is displayed, while a locked gun becomes the saved
// one only through BtnBuyGun. Tests that loop over rows wipe the store for each row, so ownership
// from one row cannot reach the next.
class GunSelectionTest : public MenusFixture {
  protected:
    // The extra text is added to the shop's scene and brings its own leading comma, as in the
    // gunPrice rows below. The single frame lets the shop finish its setup before a test presses
    // anything.
    GunSelection* Start(const std::string& extra = "") {
        LoadText(ShopScene(extra));
        Step();
        return Get<GunSelection>("Shop");
    }
    static PreferencesStore& Store() { return PreferencesStore::Current(); }
    // A balance on an install whose first-run coins were paid already.
    static void SetCoins(int coins) {
        Store().SetInt("defaultSetting", 1);
        Store().SetInt("totalCoins", coins);
    }
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
    std::string PriceLine() { return Get<Text>("Shop/Price")->text; }
    std::string CoinLine() { return Get<Text>("Shop/Coins")->text; }
    // The list is in gun order, so entry 0 is the lock of gun 0.
    std::vector<bool> Locks() {
        std::vector<bool> locks;
        for (int i = 0; i < 5; ++i) locks.push_back(Shown("Shop/Btn" + std::to_string(i) + "/Lock"));
        return locks;
    }
};

TEST_F(GunSelectionTest, AFirstRunOwnsGunZeroAndLocksTheOthers) {
    Start();
    EXPECT_EQ(Store().GetInt("CurrentSelectedGun_Pref"), 0);
    EXPECT_EQ(Store().GetInt("UnlockedGun_Pref0"), 1);
    EXPECT_TRUE(Shown("Models/Gun0"));
    EXPECT_FALSE(Shown("Models/Gun1"));
    EXPECT_TRUE(Shown("Shop/Play"));
    EXPECT_FALSE(Shown("Shop/Buy"));
    EXPECT_EQ(PriceLine(), "");
    EXPECT_EQ(CoinLine(), "1000");
    EXPECT_THAT(Locks(), ::testing::ElementsAre(false, true, true, true, true));
    EXPECT_TRUE(Shown("Shop/Btn0/Selected"));
    EXPECT_FALSE(Shown("Shop/Btn0/Unselected"));
    EXPECT_FALSE(Shown("Shop/Btn1/Selected"));
    // The stat bars keep the scene's values until a gun is pressed.
    EXPECT_EQ(Get<Image>("Shop/Bar0")->fillAmount, 0.5f);
}

// An empty table leaves the shop's own prices in force. With the table given, gun 1 costs 5, and
// gun 2, priced 0, can be played at once without being bought.
TEST_F(GunSelectionTest, ThePriceTableOverridesTheScenesPrices) {
    struct Case {
        std::string table;
        int gun;
        std::string priceLine;
    };
    const Case cases[] = {
        {"", 1, "BUY: 10000"},
        {"", 2, "BUY: 50000"},
        {"", 3, "BUY: 150000"},
        {"", 4, "BUY: 300000"},
        {R"(, "gunPrice": [0, 5, 0, 9, 9])", 1, "BUY: 5"},
        {R"(, "gunPrice": [0, 5, 0, 9, 9])", 2, ""},  // free by the table: available without its key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + " gun " + std::to_string(c.gun));
        Store().DeleteAll();
        GunSelection* shop = Start(c.table);
        shop->SelectGun(c.gun);
        EXPECT_EQ(PriceLine(), c.priceLine);
        // An empty price line stands for a gun that can be played, so Buy and Play are never shown
        // together.
        EXPECT_EQ(Shown("Shop/Buy"), !c.priceLine.empty());
        EXPECT_EQ(Shown("Shop/Play"), c.priceLine.empty());
    }
}

TEST_F(GunSelectionTest, PressingALockedGunShowsItButKeepsTheSavedGun) {
    GunSelection* shop = Start();
    shop->SelectGun(3);
    EXPECT_TRUE(Shown("Models/Gun3"));
    EXPECT_FALSE(Shown("Models/Gun0"));
    EXPECT_TRUE(Shown("Shop/Btn3/Selected"));
    EXPECT_FALSE(Shown("Shop/Btn0/Selected"));
    EXPECT_TRUE(Shown("Shop/Btn0/Unselected"));
    // The scene's stats carry the gun and the bar in their digits: gun 3 has 0.31 on the first bar
    // and 0.35 on the fifth. A wrong gun or a wrong bar is therefore visible in the number.
    const float stats[] = {0.31f, 0.32f, 0.33f, 0.34f, 0.35f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(Get<Image>("Shop/Bar" + std::to_string(i))->fillAmount, stats[i]);
    EXPECT_EQ(Store().GetInt("CurrentSelectedGun_Pref"), 0);
    // This is the gun the back button returns to, so merely looking at gun 3 must not change it.
    EXPECT_EQ(shop->lastUnlockedGunIndex, 0);
}

// A balance equal to the price is enough: 10000 buys gun 1 and leaves 0, while 9999 is refused.
// For gun 2, 60000 less 50000 leaves 10000. A refusal changes neither the coins, the lock nor the
// saved gun.
TEST_F(GunSelectionTest, BuyingTakesThePriceOnlyWhenTheCoinsAllow) {
    struct Case {
        const char* name;
        int coins;
        int gun;
        bool bought;
        std::string coinsAfter;
    };
    const Case cases[] = {
        {"exactly enough", 10000, 1, true, "0"},
        {"more than enough", 60000, 2, true, "10000"},
        {"one coin short", 9999, 1, false, "9999"},
        {"far short", 100000, 3, false, "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        SetCoins(c.coins);
        GunSelection* shop = Start();
        // Stops here if the first-run coins were added on top, because the row's sums would then
        // mean nothing.
        ASSERT_EQ(CoinLine(), std::to_string(c.coins));
        shop->SelectGun(c.gun);
        shop->BtnBuyGun();
        EXPECT_EQ(CoinLine(), c.coinsAfter);
        EXPECT_EQ(Store().GetInt("totalCoins"), std::stoi(c.coinsAfter));
        EXPECT_EQ(GunSelection::IsOwned(c.gun), c.bought);
        EXPECT_EQ(Shown("Shop/Btn" + std::to_string(c.gun) + "/Lock"), !c.bought);
        EXPECT_EQ(Shown("Shop/Play"), c.bought);
        EXPECT_EQ(Shown("Shop/Buy"), !c.bought);
        EXPECT_EQ(Store().GetInt("CurrentSelectedGun_Pref"), c.bought ? c.gun : 0);
        EXPECT_EQ(shop->lastUnlockedGunIndex, c.bought ? c.gun : 0);
    }
}

// Modes 0 to 3 lead to the build index two higher, so mode 1 opens scene 3. Any other saved mode,
// such as 7 or -1, ends at index 5, the same scene as mode 3.
TEST_F(GunSelectionTest, PlayTargetsTheModesSceneAndShowsTheLoadingPanel) {
    struct Case {
        int mode;
        int buildIndex;
    };
    const Case cases[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {7, 5}, {-1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Store().DeleteAll();
        Store().SetInt("currentMode", c.mode);
        GunSelection* shop = Start();
        shop->BtnPlayGame();
        EXPECT_EQ(Loading::BuildIndex(), c.buildIndex);
        EXPECT_TRUE(Shown("Loading"));
        EXPECT_FALSE(Shown("Models/Gun0"));
        EXPECT_EQ(Store().GetInt("CurrentSelectedGun_Pref"), 0);
    }
}

TEST_F(GunSelectionTest, PlayedToTheEndTheLoadingPanelOpensTheModesScene) {
    Store().SetInt("currentMode", 1);
    Start()->BtnPlayGame();
    // Long enough for the loading panel to run to its end and for the new scene to open.
    StepSeconds(10.3);
    EXPECT_EQ(SceneName(), "Gameplay Mode 1");
}

// The 20000 coins pay for gun 1 at 10000, and gun 4 is only looked at. Going back must therefore
// land on gun 1, not on gun 0, which was current when the shop opened.
TEST_F(GunSelectionTest, BackRestoresTheLastOwnedGunChosenInThisVisit) {
    SetCoins(20000);
    GunSelection* shop = Start();
    shop->SelectGun(1);
    shop->BtnBuyGun();  // gun 1 is owned and current now
    shop->SelectGun(4);
    ASSERT_EQ(PriceLine(), "BUY: 300000");
    shop->LastSelectedGunOnBackButtonPress();
    EXPECT_EQ(shop->selectedGun, 1);
    EXPECT_TRUE(Shown("Models/Gun1"));
    EXPECT_FALSE(Shown("Models/Gun4"));
    EXPECT_TRUE(Shown("Shop/Btn1/Selected"));
    EXPECT_FALSE(Shown("Shop/Btn4/Selected"));
    // The third bar of gun 1, by the same digits as above, so the stats came back along with the
    // model.
    EXPECT_FLOAT_EQ(Get<Image>("Shop/Bar2")->fillAmount, 0.13f);
    EXPECT_TRUE(Shown("Shop/Play"));
    EXPECT_EQ(PriceLine(), "");
    EXPECT_EQ(Store().GetInt("CurrentSelectedGun_Pref"), 1);
}

TEST_F(GunSelectionTest, ASavedGunOutsideTheCatalogueFallsBackToGunZeroWithAnError) {
    Store().SetInt("CurrentSelectedGun_Pref", 9);
    GunSelection* shop = Start();
    EXPECT_EQ(shop->selectedGun, 0);
    EXPECT_TRUE(Shown("Models/Gun0"));
    EXPECT_EQ(LogCount(LogLevel::Error, "gun 9 is not in the catalogue of 5 guns"), 1);
    // Gun 5 is the first number past a catalogue of 0 to 4. The press is refused with a message of
    // its own and the selection stays where it was.
    shop->SelectGun(5);
    EXPECT_EQ(shop->selectedGun, 0);
    EXPECT_EQ(LogCount(LogLevel::Error, "GunSelection.SelectGun: gun 5 is not in the catalogue"), 1);
}

TEST_F(GunSelectionTest, AGunButtonPressSelectsItsGun) {
    Start();
    // Goes through the button itself, where the other tests call SelectGun directly, so this
    // covers the link between the two.
    Get<Button>("Shop/Btn2")->Press();
    EXPECT_EQ(Get<GunSelection>("Shop")->selectedGun, 2);
    EXPECT_EQ(PriceLine(), "BUY: 50000");
}

}  // namespace
}  // namespace jw::test
