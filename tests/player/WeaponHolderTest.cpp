// The gun holder: the saved gun shown at the start, and the change request stepping only to the
// directly following unlocked gun, else back to gun 0, without touching the saved choice.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <vector>

#include "PlayerFixture.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "player/MobileInput.hpp"
#include "player/WeaponHolder.hpp"

namespace jw::test {
namespace {

// Runs a gun holder against saved preferences and watches which of its child models is active.
// Load writes the selected and unlocked guns to the current preferences store, then builds the
// scene and runs one frame, in that order, so that the holder finds the saved values when it
// starts. Changes are requested through the shared MobileInput flag or the E key and handled in
// the following frame. The tests then compare currentGun with the visible models, since the two
// can part when a model is missing.
class WeaponHolderTest : public PlayerFixture {
  protected:
    // `models` is independent of the saved choice, so a test can save a gun number that has no
    // model. Guns left out of `unlocked` get no key here, and an absent key reads as 0.
    WeaponHolder& Load(int selected, std::vector<int> unlocked, int models = 5) {
        PreferencesStore& prefs = PreferencesStore::Current();
        prefs.SetInt("CurrentSelectedGun_Pref", selected);
        for (int gun : unlocked) prefs.SetInt(fmt::format("UnlockedGun_Pref{}", gun), 1);
        std::string guns, children;
        // Each model gets the same name in the guns list and among the children, so gun i refers
        // to child i. The comma goes before every entry but the first, which keeps the JSON valid
        // for any count.
        for (int i = 0; i < models; ++i) {
            guns += fmt::format("{}\"Gun {}\"", i ? ", " : "", i);
            children += fmt::format("{}{{\"name\": \"Gun {}\"}}", i ? ", " : "", i);
        }
        // Doubled braces are literal braces to fmt; the two plain {} take the guns and the
        // children.
        LoadText(fmt::format(R"({{"objects": [
            {{"name": "Game", "components": [{{"type": "GameManager"}}]}},
            {{"name": "Controls", "components": [{{"type": "MobileInput"}}]}},
            {{"name": "Holder", "components": [{{"type": "WeaponHolder", "guns": [{}]}}], "children": [{}]}}]}})",
                             guns, children));
        Step();
        return *Get<WeaponHolder>("Holder");
    }
    // The numbers of the models that are showing.
    std::vector<int> Shown() {
        // A child's index equals its gun number only while no model has been removed from the
        // holder.
        std::vector<int> shown;
        SceneObject* holder = Find("Holder");
        for (size_t i = 0; i < holder->ChildCount(); ++i)
            if (holder->Child(i)->ActiveSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // Raises the flag and runs the frame in which the holder answers it.
    void RequestChange() {
        MobileInput::Instance()->IsChange(true);
        Step();
    }
};

TEST_F(WeaponHolderTest, ShowsTheSavedGunAndSaysSo) {
    WeaponHolder& holder = Load(3, {0, 3});
    EXPECT_EQ(holder.currentGun, 3);
    EXPECT_EQ(Shown(), std::vector<int>{3});
    // The message is logged as a warning and must match as a whole line, not just as a part of
    // one.
    const auto warnings = Log::Texts(LogLevel::Warning);
    EXPECT_NE(std::find(warnings.begin(), warnings.end(), "Current Gun: 3"), warnings.end());
}

struct CycleCase {
    const char* name;
    std::vector<int> unlocked;
    int start;
    std::vector<int> sequence;  // the gun after each change
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponCycleTest : public WeaponHolderTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(WeaponCycleTest, StepsToTheNextUnlockedGunOrBackToTheFirst) {
    const CycleCase& c = GetParam();
    WeaponHolder& holder = Load(c.start, c.unlocked);
    for (size_t i = 0; i < c.sequence.size(); ++i) {
        RequestChange();
        EXPECT_EQ(holder.currentGun, c.sequence[i]) << "change " << i + 1;
        EXPECT_EQ(Shown(), std::vector<int>{c.sequence[i]}) << "change " << i + 1;
        // The holder has to take the flag back, or the next frame would change the gun again.
        EXPECT_FALSE(MobileInput::Instance()->IsChange());
    }
    // Cycling changes what is shown, while the stored selection stays at the gun the test began
    // with.
    EXPECT_EQ(PreferencesStore::Current().GetInt("CurrentSelectedGun_Pref"), c.start);
}

// ThreeUnlockedFromTheMiddle: 1 goes to 2, then 3 is locked so it falls back to 0, then on to 1.
// GapEndsTheCycle: gun 1 is locked, so each request lands on 0 and gun 2 is never reached.
// LastModelWrapsAround: there is no gun 5 after 4.
INSTANTIATE_TEST_SUITE_P(Cycles, WeaponCycleTest,
                         ::testing::Values(CycleCase{"ThreeUnlockedFromTheMiddle", {0, 1, 2}, 1, {2, 0, 1}},
                                           // A locked gun ends the cycle even when one after it is owned.
                                           CycleCase{"GapEndsTheCycle", {0, 2}, 0, {0, 0}},
                                           CycleCase{"LastModelWrapsAround", {0, 1, 2, 3, 4}, 4, {0, 1}},
                                           CycleCase{"NothingElseOwned", {0}, 0, {0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponHolderTest, TheEKeyChangesTooAndHoldingItChangesOnce) {
    WeaponHolder& holder = Load(0, {0, 1, 2});
    // One key-down is queued and the key stays down for five frames. Only the press itself counts,
    // so the gun moves by one and not by five.
    Input::Main().QueueKey(Key::E, true);
    Step(5);
    EXPECT_EQ(holder.currentGun, 1);
    // The release needs a frame of its own, so that the second key-down is seen as a new press.
    Input::Main().QueueKey(Key::E, false);
    Step();
    Input::Main().QueueKey(Key::E, true);
    Step();
    EXPECT_EQ(holder.currentGun, 2);
}

TEST_F(WeaponHolderTest, ASavedGunWithoutAModelFallsBackToTheFirst) {
    // Three models allow guns 0 to 2, so the saved 7 cannot be shown.
    WeaponHolder& holder = Load(7, {0}, 3);
    EXPECT_EQ(holder.currentGun, 0);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    EXPECT_TRUE(Log::Contains("saved gun 7 has no model"));
}

TEST_F(WeaponHolderTest, NextGunOutOfRangeIsRefusedAndShowsWhatItShowed) {
    WeaponHolder& holder = Load(1, {0, 1}, 3);
    // 3 is the first number past the end and -1 the last one before the start, so both edges of
    // the range are tried.
    holder.NextGun(3);
    holder.NextGun(-1);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    EXPECT_TRUE(Log::Contains("NextGun(3)"));
}

TEST_F(WeaponHolderTest, AGunModelGoneAtRunTimeIsReportedAndTheCycleGoesOn) {
    WeaponHolder& holder = Load(0, {0, 1, 2});
    // Gun 1 stays unlocked in the preferences, so the cycle still stops at its slot: currentGun
    // becomes 1 with an error logged, and the next request goes on to 2.
    Find("Holder/Gun 1")->Destroy();
    Step();
    RequestChange();
    EXPECT_EQ(holder.currentGun, 1);
    EXPECT_TRUE(Log::Contains("'guns[1]' is gone"));
    RequestChange();
    EXPECT_EQ(holder.currentGun, 2);
    // The model is looked up by name because child indices no longer match gun numbers after the
    // removal.
    EXPECT_TRUE(Find("Holder/Gun 2")->ActiveSelf());
}

}  // namespace
}  // namespace jw::test
