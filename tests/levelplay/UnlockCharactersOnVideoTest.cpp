// The weapon-unlock panel: the bar's growth of 0.34 a level with its text and saved value, the panel
// closing itself or offering the unlock, the unlock by video in catalogue order with its saved keys,
// the failure panel without a video, and the display-only variant.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "menus/UnlockCharactersOnVideo.hpp"
#include "menus/WeaponUnlockWithReward.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/ui/Image.hpp"
#include "progress/GameplayUi.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/ScriptedAdService.hpp"

namespace jw::test {
namespace {

// The unlock panel on its own, with a recording stand-in for the level play: a HUD whose rate-us panel
// opens when the panel hands the road back (the saved level 0 of mode 0 chooses rate-us).
std::string UnlockScene(int pictures) {
    // Repeats one picture path, separated by commas; two pictures give two equal entries. The same
    // list fills bgSprites and charSprites, so both have the same length, and that length is the
    // number of guns the panel can offer.
    std::string sprites;
    for (int i = 0; i < pictures; ++i)
        sprites += fmt::format("{}\"sprites/button_round.png\"", i ? ", " : "");
    // Doubled braces are fmt's way of writing the single braces of JSON, and {0} is the picture
    // list, used twice. A new object in this text needs its braces doubled as well. The panel
    // starts inactive so that a test can save its values before the panel opens.
    return fmt::format(R"({{"objects": [
  {{"name": "Game", "components": [{{"type": "GameManager"}}]}},
  {{"name": "Sound", "components": [{{"type": "AudioSource"}}]}},
  {{"name": "Input", "components": [{{"type": "MobileInput"}}]}},
  {{"name": "Hud", "components": [{{"type": "GameplayUi", "mgr": "../Game", "pnlShowAd": "AdWait", "rateUsPanel": "RateUs"}}],
   "children": [{{"name": "AdWait", "active": false}}, {{"name": "RateUs", "active": false}},
                {{"name": "Pause Button"}}, {{"name": "Gun Button"}}]}},
  {{"name": "Play", "components": [{{"type": "GameplayManager", "mgr": "../Game", "mobileInput": "../Input",
     "completeSound": "../Sound", "watchAdPanelObj": "../Panel"}}]}},
  {{"name": "Panel", "active": false, "components": [{{"type": "Image"}},
    {{"type": "UnlockCharactersOnVideo", "bgImageBlack": "Silhouette", "charImage": "Gun",
      "bgSprites": [{0}], "charSprites": [{0}], "glowImage": "Glow", "watchAdToUnlockBtn": "Watch",
      "rewardFailPanel": "No Video", "weaponUnlockWithRewardPanel": ".", "percentageText": "Percent",
      "tutorialImage": "Hint", "gameplayManager": "../Play", "panelHideRoutineWait": 1.5,
      "noThanksButtonObj": "No Thanks", "clickToContinueObj": "Continue",
      "weaponUnlockParticles_Obj": "Particles", "p1": "P1", "pauseBtn": "../Hud/Pause Button",
      "gunChangeBtn": "../Hud/Gun Button"}}],
   "children": [
    {{"name": "Silhouette", "components": [{{"type": "Image"}}]}},
    {{"name": "Gun", "components": [{{"type": "Image", "fillAmount": 0}}]}},
    {{"name": "Glow", "active": false, "components": [{{"type": "Image"}}]}},
    {{"name": "Watch", "components": [{{"type": "Button"}}]}},
    {{"name": "No Video", "active": false}},
    {{"name": "Percent", "components": [{{"type": "Text"}}]}},
    {{"name": "Hint", "components": [{{"type": "Image"}}]}},
    {{"name": "No Thanks"}},
    {{"name": "Continue", "active": false}},
    {{"name": "Particles", "active": false}},
    {{"name": "P1"}}]}}
]}})",
                       sprites);
}

// Tests prepare the saved values through Open, let time pass, and then compare what the panel
// shows with what the store holds. The two differ on purpose while the bar is moving and after an
// unlock.
class UnlockTest : public EngineFixture {
  protected:
    PreferencesStore& Store() { return PreferencesStore::Current(); }
    // Opens the panel with a saved bar and unlock count, as the level-complete road does.
    UnlockCharactersOnVideo* Open(float savedBar, int unlocked = -1, int pictures = 4) {
        // The store is written before the panel opens, because the panel takes its starting bar
        // and the next gun from there.
        Store().SetFloat(keys::kFillAmount, savedBar);
        // A negative count leaves the key absent, as on a new install, which lets a test check
        // later that nothing wrote it.
        if (unlocked >= 0) Store().SetInt(keys::kCurrentCharacterIndex, unlocked);
        LoadText(UnlockScene(pictures));
        // The other objects run one frame while the panel is still closed, so they are set up
        // before it opens.
        Step();
        Find("Panel")->SetActive(true);
        Step();
        return Get<UnlockCharactersOnVideo>("Panel");
    }
    float Bar() { return Get<Image>("Panel/Gun")->fillAmount; }
    std::string Percent() { return Get<Text>("Panel/Percent")->text; }
    // Looks at the object's own flag only, so a child can count as shown while its panel is
    // closed.
    bool Shown(const std::string& path) { return Find(path)->ActiveSelf(); }
};

TEST(UnlockPercentageText, IsTheWholePercentageFollowedByASpaceAndTheSign) {
    EXPECT_EQ(UnlockCharactersOnVideo::PercentageText(0.34f), "34 %");
    EXPECT_EQ(UnlockCharactersOnVideo::PercentageText(0.0f), "0 %");
    EXPECT_EQ(UnlockCharactersOnVideo::PercentageText(1.0f), "100 %");
    // The half is dropped: 68.5 gives 68, not 69.
    EXPECT_EQ(UnlockCharactersOnVideo::PercentageText(0.685f), "68 %");
}

// Saved bars are followed through one whole growth. From 0.34 the bar reaches 0.68 and the
// percentage stays; from 0.68 the sum would be 1.02, so the bar stops at 1 and the button, the
// glow and the way out appear instead.
TEST_F(UnlockTest, EachLevelAddsAThirdUntilTheBarIsFull) {
    struct Case {
        float saved;
        float after;
        bool full;
    };
    // 0.68 + 0.34 and 0.99 + 0.34 are clamped to a full bar.
    const Case cases[] = {
        {0.0f, 0.34f, false}, {0.34f, 0.68f, false}, {0.68f, 1.0f, true}, {0.99f, 1.0f, true}};
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.saved);
        Open(c.saved);
        // The growth ends after 3.4 s and a bar that is not full closes the panel 1.5 s later, so
        // 3.5 s falls between the two, when the result can be read.
        StepSeconds(3.5);
        EXPECT_FLOAT_EQ(Bar(), c.after);
        EXPECT_FLOAT_EQ(Store().GetFloat(keys::kFillAmount), c.after);
        EXPECT_EQ(Shown("Panel/Watch"), c.full);
        EXPECT_EQ(Shown("Panel/Glow"), c.full);
        EXPECT_EQ(Shown("Panel/No Thanks"), c.full);
        // The percentage and the offer exclude each other: a full bar hides the text and shows the
        // button.
        EXPECT_EQ(Shown("Panel/Percent"), !c.full);
        if (!c.full) {
            EXPECT_EQ(Percent(), UnlockCharactersOnVideo::PercentageText(c.after));
        }
        EXPECT_EQ(Shown("Panel/Hint"), c.full) << "the hint only at the very first full bar";
        TearDown();
    }
}

// The bar grows by 0.1 a second, so a share of 0.34 takes 3.4 s. After 1 s it stands near 0.1,
// after 3.3 s near 0.33, still short, and after 3.5 s at exactly 0.34.
TEST_F(UnlockTest, TheBarAnimatesAtTheFillSpeedForThreePointFourSeconds) {
    Open(0);
    StepSeconds(1);
    EXPECT_NEAR(Bar(), 0.1f, 0.01f);
    EXPECT_EQ(Percent(), UnlockCharactersOnVideo::PercentageText(Bar()));
    EXPECT_EQ(Store().GetFloat(keys::kFillAmount), 0.0f) << "saved when the animation ends";
    StepSeconds(2.3);
    EXPECT_LT(Bar(), 0.34f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Bar(), 0.34f);
    EXPECT_EQ(Percent(), "34 %");
}

// Closing takes the 3.4 s of growth plus the 1.5 s of panelHideRoutineWait, about 4.9 s in all.
// The panel is therefore still open at 3.5 s and gone at 5.1 s.
TEST_F(UnlockTest, ABarNotFullClosesThePanelAndTheRoadGoesOn) {
    Open(0);
    StepSeconds(3.5);
    EXPECT_FALSE(Shown("Panel/No Thanks"));
    EXPECT_TRUE(Shown("Panel"));
    StepSeconds(1.6);
    EXPECT_FALSE(Shown("Panel"));
    EXPECT_TRUE(Shown("Hud/RateUs")) << "the level play chose its panel";
}

TEST_F(UnlockTest, AFullBarWaitsForThePlayer) {
    Open(0.68f, 1);
    // Ten seconds is about twice the time after which a bar that is not full would have closed the
    // panel.
    StepSeconds(10);
    EXPECT_TRUE(Shown("Panel"));
    EXPECT_FALSE(Shown("Panel/Hint")) << "a gun was unlocked by video before";
    EXPECT_FALSE(Shown("Hud/RateUs"));
}

// The next gun comes from the count of guns unlocked by video, not from ownership. No count is
// saved here, so the unlock gives gun 1 although the shop has already marked it as owned.
TEST_F(UnlockTest, WatchingUnlocksTheNextGunInCatalogueOrder) {
    ScriptedAdService ads;
    Store().SetInt(keys::UnlockedGunKey(1), 1);  // bought in the shop: the video still grants gun 1
    UnlockCharactersOnVideo* panel = Open(0.68f);
    StepSeconds(3.5);
    ads.MakeRewardAvailable();
    Step(2);
    panel->OnWatchAdToUnlock();
    panel->OnWatchAdToUnlock();  // a second tap before the button hides grants nothing more
    EXPECT_EQ(ads.Shows(AdFormat::Rewarded), 1);
    // One unlock is written under several keys that have to agree: the count, the selected gun,
    // the ownership flag and the character keys. The ownership flag was 1 from the start, so its
    // check only shows that it was kept.
    EXPECT_EQ(Store().GetInt(keys::kCurrentCharacterIndex), 1);
    EXPECT_EQ(Store().GetInt(keys::kCurrentSelectedGun), 1);
    EXPECT_EQ(Store().GetInt(keys::UnlockedGunKey(1)), 1);
    EXPECT_EQ(Store().GetInt(keys::CharacterKey(1)), 1);
    EXPECT_EQ(Store().GetInt(keys::kCharacter), 1);
    EXPECT_EQ(Store().GetFloat(keys::kFillAmount), 0.0f);
    // Tells a zero that was written from a key that was deleted.
    EXPECT_TRUE(Store().HasKey(keys::kFillAmount));
    EXPECT_EQ(LogCount(LogLevel::Warning, "currentCharacterIndex: 1"), 1);
    EXPECT_FALSE(Shown("Panel/P1"));
    EXPECT_FALSE(Shown("Hud/Pause Button"));
    EXPECT_FALSE(Shown("Hud/Gun Button"));
    // The saved bar is already back at 0 while the picture stays full, so from here the picture no
    // longer tells what is stored.
    EXPECT_FLOAT_EQ(Bar(), 1.0f) << "the full look stays until the next panel";
    StepSeconds(1.1);
    EXPECT_TRUE(Shown("Panel/Particles"));
    EXPECT_TRUE(Shown("Panel/Continue"));
    EXPECT_FALSE(Shown("Panel/Watch"));
    EXPECT_FALSE(Shown("Panel/No Thanks"));
    // Only the Image on the panel is switched off. Hiding the panel object would take the
    // particles and the continue prompt with it, as they are its children.
    EXPECT_FALSE(Get<Image>("Panel")->Enabled()) << "the backdrop is no longer drawn";
}

TEST_F(UnlockTest, WithoutAVideoTheFailurePanelShowsAndNothingIsSaved) {
    ScriptedAdService ads;
    UnlockCharactersOnVideo* panel = Open(0.68f);
    StepSeconds(3.5);
    panel->OnWatchAdToUnlock();
    EXPECT_TRUE(Shown("Panel/No Video"));
    // Open was given no count, so the absent key proves that the failed try wrote none. The bar is
    // a separate matter: its full value was stored when the growth ended.
    EXPECT_FALSE(Store().HasKey(keys::kCurrentCharacterIndex));
    EXPECT_TRUE(Shown("Panel/Watch")) << "the full bar stays for another try";
    EXPECT_EQ(LogCount(LogLevel::Info, "Watching Video Ad..."), 1);
}

// Two guns are already unlocked and there are only two pictures, so no picture is left for a
// third. The bar goes on regardless, from 0.2 to 0.54.
TEST_F(UnlockTest, WithEveryPictureUsedThePicturesHideButTheBarStillGrows) {
    Open(0.2f, 2, 2);
    EXPECT_EQ(LogCount(LogLevel::Info, "All characters unlocked!"), 1);
    EXPECT_FALSE(Shown("Panel/Silhouette"));
    EXPECT_FALSE(Shown("Panel/Gun"));
    EXPECT_FALSE(Shown("Panel/Watch"));
    StepSeconds(3.5);
    EXPECT_FLOAT_EQ(Store().GetFloat(keys::kFillAmount), 0.54f);
}

// This panel adds 0.35, not the 0.34 of the other one. From 0.34 it shows 0.69 and offers nothing;
// from 0.68 it comes to 1.03, which passes 1 and brings up the button and the glow.
TEST_F(UnlockTest, TheDisplayOnlyPanelShowsTheNextGunWithThisLevelsShare) {
    struct Case {
        float saved;
        bool offered;
    };
    for (const Case& c : {Case{0.34f, false}, Case{0.68f, true}}) {
        SetUp();
        Store().SetInt(keys::kCurrentCharacterIndex, 1);
        Store().SetFloat(keys::kFillAmount, c.saved);
        LoadText(
            R"({"objects": [{"name": "Panel", "active": false, "components": [{"type": "WeaponUnlockWithReward",
          "weaponUnlockWithRewardPanel": ".", "weaponBgImages": ["B0", "B1", "B2"],
          "weaponImages": ["G0", "G1", "G2"], "glowImage": "Glow", "watchAdButtonObj": "Watch"}],
          "children": [{"name": "B0", "components": [{"type": "Image"}]}, {"name": "B1", "components": [{"type": "Image"}]},
                       {"name": "B2", "components": [{"type": "Image"}]}, {"name": "G0", "components": [{"type": "Image"}]},
                       {"name": "G1", "components": [{"type": "Image"}]}, {"name": "G2", "components": [{"type": "Image"}]},
                       {"name": "Glow", "active": false}, {"name": "Watch", "active": false}]}]})");
        // The panel is opened only after both values are in the store, and two frames then let it
        // choose its pictures.
        Find("Panel")->SetActive(true);
        Step(2);
        auto* panel = Get<WeaponUnlockWithReward>("Panel");
        EXPECT_EQ(panel->currentGunToUnlock, 2) << "the gun after the one last unlocked by video";
        // The sum is expected as it is: the second row reads 1.03 here, while the other panel
        // holds its bar at 1.
        EXPECT_FLOAT_EQ(Get<Image>("Panel/G2")->fillAmount, c.saved + 0.35f);
        EXPECT_EQ(Find("Panel/G2")->ActiveSelf(), true);
        // All the pictures start active in the scene, so G1 and B1 can only be off because the
        // panel hid them.
        EXPECT_EQ(Find("Panel/G1")->ActiveSelf(), false);
        EXPECT_EQ(Find("Panel/B1")->ActiveSelf(), false);
        EXPECT_EQ(Find("Panel/B2")->ActiveSelf(), true);
        EXPECT_EQ(Find("Panel/Watch")->ActiveSelf(), c.offered);
        EXPECT_EQ(Find("Panel/Glow")->ActiveSelf(), c.offered);
        EXPECT_FLOAT_EQ(PreferencesStore::Current().GetFloat(keys::kFillAmount), c.saved)
            << "it saves nothing";
        TearDown();
    }
}

}  // namespace
}  // namespace jw::test
