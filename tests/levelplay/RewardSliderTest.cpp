// The multiplier slider: the section under the marker (the boundary going left), the marker's run
// between the bar's ends, the labels and totals, the stop that pays its section once by video, the
// fail guide line without a video, and the hold on the time scale.
#include <gmock/gmock.h>

#include "menus/RewardSlider.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/RichText.hpp"
#include "progress/ProgressKeys.hpp"
#include "services/AdsManager.hpp"
#include "support/EngineFixture.hpp"
#include "support/ScriptedAdService.hpp"

namespace jw::test {
namespace {

// A bar of 800 with a marker of 40 on a 1920x1080 canvas; the labels start with the scene's texts.
constexpr const char* kScene =
    R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Slider", "components": [
     {"type": "RectWidget", "sizeDelta": [800, 60]},
     {"type": "RewardSlider", "parentImage": ".", "childImage": "Marker",
      "divisionTexts": ["L1", "L2", "L3", "L4"],
      "dynamicDivisionText": "../Total", "stopButton": "../Stop", "multipliedRewardText": "../Paid",
      "DoubleRewardSucessGuideLine": "../Success", "DoubleRewardFailGuideLine": "../Fail"}],
   "children": [
     {"name": "Marker", "components": [{"type": "RectWidget", "sizeDelta": [40, 60]}]},
     {"name": "L1", "components": [{"type": "RichText", "text": "a"}]},
     {"name": "L2", "active": false, "components": [{"type": "RichText", "text": "b"}]},
     {"name": "L3", "components": [{"type": "RichText", "text": "c"}]},
     {"name": "L4", "components": [{"type": "RichText", "text": "d"}]}]},
  {"name": "Total", "components": [{"type": "RichText", "text": "old"}]},
  {"name": "Paid", "components": [{"type": "Text", "text": "5000"}]},
  {"name": "Stop", "components": [{"type": "RectWidget"}, {"type": "Button"}]},
  {"name": "Success"}, {"name": "Fail"}]}]})";

// The tests share one way of working: Open loads a scene, MarkerAt freezes the marker over a
// chosen section, and the helpers then read labels, font sizes and the saved coin total.
class RewardSliderTest : public EngineFixture {
  protected:
    // One frame runs before the slider is handed out, so its setup has already written labels and
    // hidden the guide lines. Each call loads the scene text anew, so use the pointer from the
    // latest call.
    RewardSlider* Open(const std::string& scene = kScene) {
        LoadText(scene);
        Step();
        return Get<RewardSlider>("Canvas/Slider");
    }
    // Puts the marker's centre at x and lets one frame show its section.
    void MarkerAt(RewardSlider* slider, float x) {
        // With any speed left, the frame below would move the marker off x before its section is
        // shown.
        slider->speed = 0;
        Get<RectWidget>("Canvas/Slider/Marker")->anchoredPosition.x = x;
        Step();
    }
    std::string Text(const std::string& path) { return Get<RichText>(path)->text; }
    int FontSize(const std::string& path) { return Get<RichText>(path)->fontSize; }
    int Coins() { return PreferencesStore::Current().GetInt(keys::kTotalCoins); }
};

// Calls the section rule directly, without the marker. The arguments are the marker's centre
// measured from the middle of the bar, the bar's width and the width of one section.
TEST_F(RewardSliderTest, TheSectionUnderTheCentreWithBoundariesGoingLeft) {
    RewardSlider* slider = Open();
    struct Case {
        float x;
        int section;
    };
    // On a bar of 800 the left edge is -400, so x = 0 lies 400 along it, exactly on the boundary
    // of sections 2 and 3, and counts as 2, while 0.5 already counts as 3. Positions outside the
    // bar, such as -900 and 900, are held to the first and last section.
    const Case cases[] = {
        {-380, 1},   {-200.5f, 1}, {-200, 1}, {-199.5f, 2}, {0, 2},    {0.5f, 3}, {200, 3},
        {200.5f, 4}, {380, 4},     {400, 4},  {-400, 1},    {-900, 1}, {900, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(slider->GetCurrentDivision(c.x, 800, 200), c.section) << c.x;
    slider->divisions = 3;
    // The last section follows the divisions field: 380 lies 780 along the bar, and 780 / 266.7 is
    // about 2.9, which is section 3 of three.
    EXPECT_EQ(slider->GetCurrentDivision(380, 800, 800.0f / 3), 3);
    EXPECT_EQ(slider->GetCurrentDivision(0, 0, 0), 1) << "a bar of no width";
}

TEST_F(RewardSliderTest, SetUpWritesTheLabelsAndClearsTheTotal) {
    Open();
    EXPECT_EQ(Text("Canvas/Slider/L1"), "2X");
    EXPECT_EQ(Text("Canvas/Slider/L4"), "5X");
    EXPECT_FALSE(Find("Canvas/Success")->ActiveSelf());
    EXPECT_FALSE(Find("Canvas/Fail")->ActiveSelf());
    std::string three = kScene;
    // Takes the six characters of the fourth entry out of divisionTexts, while the L4 object
    // itself stays in the scene. The search text must match kScene exactly, because replace throws
    // when find comes back with npos.
    three.replace(three.find(R"(, "L4")"), 6, "");
    Open(three);
    EXPECT_EQ(Text("Canvas/Slider/L1"), "a") << "three labels keep the scene's texts";
}

// The total is 5000 times the section number plus one. At x = 100 the marker is 500 along the bar,
// in section 3, so the total is 5000 x 4 = 20000.
TEST_F(RewardSliderTest, EachSectionEnlargesItsLabelAndShowsItsTotal) {
    RewardSlider* slider = Open();
    struct Case {
        float x;
        const char* label;
        const char* total;
    };
    const Case cases[] = {{-380, "Canvas/Slider/L1", "10000"},
                          {0, "Canvas/Slider/L2", "15000"},
                          {100, "Canvas/Slider/L3", "20000"},
                          {380, "Canvas/Slider/L4", "25000"}};
    for (const Case& c : cases) {
        MarkerAt(slider, c.x);
        EXPECT_EQ(Text("Canvas/Total"), c.total) << c.x;
        // Checks all four labels for every row, so the label enlarged by the row before must have
        // gone back to 35.
        for (const char* label :
             {"Canvas/Slider/L1", "Canvas/Slider/L2", "Canvas/Slider/L3", "Canvas/Slider/L4"})
            EXPECT_EQ(FontSize(label), std::string(label) == c.label ? 50 : 35) << c.x << " " << label;
        EXPECT_EQ(FontSize("Canvas/Total"), 35);
    }
    // The scene starts L2 inactive and the last row left the marker over L4, so a label that was
    // shown also stays shown after the marker has moved on.
    EXPECT_TRUE(Find("Canvas/Slider/L2")->ActiveSelf()) << "a section's label is shown once reached";
}

// The marker covers 760 from end to end in 3.8 s, which is 200 a second. The checks sit just
// before and just after each turn, with room for the length of a frame.
TEST_F(RewardSliderTest, TheMarkerRunsBetweenTheEndsInThreePointEightSeconds) {
    RewardSlider* slider = Open();
    RectWidget* marker = Get<RectWidget>("Canvas/Slider/Marker");
    // From the centre to the right end (380) takes 1.9 s, then 3.8 s to the left end (-380).
    StepSeconds(1.85);
    EXPECT_EQ(slider->direction, 1.0f);
    StepSeconds(0.1);
    EXPECT_EQ(slider->direction, -1.0f);
    // About 0.05 s after the turn the marker is some 10 back from the end, near 370. The upper
    // bound makes sure that it never rests beyond the end.
    EXPECT_GT(marker->anchoredPosition.x, 340);
    EXPECT_LE(marker->anchoredPosition.x, 380);
    StepSeconds(3.7);
    EXPECT_EQ(slider->direction, -1.0f);
    StepSeconds(0.15);
    EXPECT_EQ(slider->direction, 1.0f);
    EXPECT_GE(marker->anchoredPosition.x, -380);
    EXPECT_LT(marker->anchoredPosition.x, -340);
}

TEST_F(RewardSliderTest, WhileEnabledTheTimeScaleIsOneOnEveryFrame) {
    Open();
    Clock::Main().TimeScale(0);
    Step();
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f);
    Get<RewardSlider>("Canvas/Slider")->isSliding = false;
    // The frame before has already put the scale back to 1, so it must be zeroed again or the last
    // check would pass on the old value.
    Clock::Main().TimeScale(0);
    Step();
    EXPECT_EQ(Clock::Main().TimeScale(), 1.0f) << "also once the marker stopped";
}

// The coins added are 5000 less than the label shows, as the level's own 5000 is in the balance
// already. In section 4 the label reads 25000, 20000 is added and the balance ends at 25000.
TEST_F(RewardSliderTest, StoppingPaysTheSectionOnceByVideo) {
    struct Case {
        float x;
        int coins;
        const char* paid;
        const char* line;
    };
    const Case cases[] = {{-380, 5000, "10000", "Stopped in Division 1 (10000)"},
                          {0, 10000, "15000", "Stopped in Division 2 (15000)"},
                          {100, 15000, "20000", "Stopped in Division 3 (20000)"},
                          {380, 20000, "25000", "Stopped in Division 4 (25000)"}};
    for (const Case& c : cases) {
        // Every row gets a fresh engine by calling SetUp and TearDown by hand. GoogleTest calls
        // them around the whole test as well, so both have to stand being repeated.
        SetUp();
        ScriptedAdService ads;
        PreferencesStore::Current().SetInt(keys::kTotalCoins, 5000);
        RewardSlider* slider = Open();
        ads.MakeRewardAvailable();
        Step(2);
        MarkerAt(slider, c.x);
        Get<Button>("Canvas/Stop")->Press();
        Get<Button>("Canvas/Stop")->Press();
        // This is the third stop in a row with no frame between them. One payment, one log line
        // and one video shown prove that the later two did nothing.
        slider->StopSlidingAndLogDivision();
        EXPECT_EQ(Coins(), 5000 + c.coins) << c.x;
        EXPECT_EQ(Get<jw::Text>("Canvas/Paid")->text, c.paid);
        EXPECT_EQ(LogCount(LogLevel::Info, c.line), 1);
        EXPECT_EQ(ads.Shows(AdFormat::Rewarded), 1);
        EXPECT_FALSE(slider->isSliding);
        // The coins are there at once, but the success line waits about 1.5 s: it is absent after
        // 1.4 s and present after 1.6 s, when the slider object is hidden too.
        StepSeconds(1.4);
        EXPECT_FALSE(Find("Canvas/Success")->ActiveSelf());
        StepSeconds(0.2);
        EXPECT_TRUE(Find("Canvas/Success")->ActiveSelf());
        EXPECT_FALSE(Find("Canvas/Slider")->ActiveSelf());
        TearDown();
    }
}

TEST_F(RewardSliderTest, WithoutAVideoOnlyTheFailGuideLineShowsAndTheMarkerMovesOn) {
    ScriptedAdService ads;
    RewardSlider* slider = Open();
    const int before = Coins();
    Get<Button>("Canvas/Stop")->Press();
    EXPECT_TRUE(Find("Canvas/Fail")->ActiveSelf());
    EXPECT_TRUE(slider->isSliding);
    EXPECT_EQ(Coins(), before);
    const float x = Get<RectWidget>("Canvas/Slider/Marker")->anchoredPosition.x;
    // MarkerAt has not been used yet, so the marker still has its speed and one frame is enough to
    // see it move.
    Step();
    EXPECT_NE(Get<RectWidget>("Canvas/Slider/Marker")->anchoredPosition.x, x);
    // Once a video is there, the section under the marker at that moment is paid.
    ads.MakeRewardAvailable();
    Step(2);
    // Section 4 pays 4 x 5000 = 20000, which also shows that the failed press did not use up the
    // single payment.
    MarkerAt(slider, 380);
    Get<Button>("Canvas/Stop")->Press();
    EXPECT_EQ(Coins(), before + 20000);
}

TEST_F(RewardSliderTest, WithoutItsPaidLabelTheCoinsStillCome) {
    ScriptedAdService ads;
    std::string scene = kScene;
    const std::string field = R"(, "multipliedRewardText": "../Paid")";
    // As with the label above, the removed text must match kScene to the letter or replace throws.
    scene.replace(scene.find(field), field.size(), "");
    RewardSlider* slider = Open(scene);
    ads.MakeRewardAvailable();
    Step(2);
    MarkerAt(slider, 0);
    slider->StopSlidingAndLogDivision();
    // No balance was saved beforehand, so the 10000 is the payment alone: section 2 pays 2 x 5000.
    // The missing label costs one error line and nothing else.
    EXPECT_EQ(Coins(), 10000);
    EXPECT_EQ(LogCount(LogLevel::Error, "multipliedRewardText is not assigned!"), 1);
}

}  // namespace
}  // namespace jw::test
