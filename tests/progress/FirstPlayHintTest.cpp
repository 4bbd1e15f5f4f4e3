// The first-play hint: shown to a new player until they have sprayed for a moment, then gone for good,
// so a later visit to the first level starts without it; spraying while it is hidden counts for nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/PreferencesStore.hpp"
#include "player/MobileInput.hpp"
#include "progress/FirstPlayHint.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "MobileInput"}]},
  {"name": "Hint", "active": false, "components": [{"type": "FirstPlayHint", "sprayToDismiss": 2}]}]})";

struct HintCase {
    const char* name;
    bool seenBefore;
    float spraySeconds;  // with the pressure on, after the hint is shown
    bool shownAfter;
    bool recorded;
};

void PrintTo(const HintCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstPlayHintTest : public EngineFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(FirstPlayHintTest, StaysUntilThePlayerHasSprayedThenNeverShowsAgain) {
    const HintCase& c = GetParam();
    if (c.seenBefore) PreferencesStore::Current().SetInt(FirstPlayHint::kKey, 1);
    LoadText(kScene);
    Step();
    SceneObject* hint = Find("Hint");
    hint->SetActive(true);  // as the level play shows it on the first level
    Step();
    EXPECT_EQ(hint->ActiveSelf(), !c.seenBefore) << "when the level play shows it";
    MobileInput::Instance()->IsPressureOn(c.spraySeconds > 0);
    StepSeconds(c.spraySeconds > 0 ? c.spraySeconds : 5);
    EXPECT_EQ(hint->ActiveSelf(), c.shownAfter);
    EXPECT_EQ(PreferencesStore::Current().GetInt(FirstPlayHint::kKey), c.recorded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Visits, FirstPlayHintTest,
    ::testing::Values(HintCase{"NewPlayerWhoDoesNotSprayKeepsIt", false, 0, true, false},
                      HintCase{"AShortSprayIsNotEnough", false, 1, true, false},
                      HintCase{"SprayingAMomentDismissesItForGood", false, 2.5f, false, true},
                      HintCase{"SeenBeforeItHidesAtOnce", true, 0, false, true},
                      HintCase{"SeenBeforeSprayingChangesNothing", true, 3, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

class FirstPlayHintReplayTest : public EngineFixture {
  protected:
    // Enters a fresh scene in which the level play shows the hint, as on the first level.
    SceneObject* Show() {
        LoadText(kScene);
        Step();
        SceneObject* hint = Find("Hint");
        hint->SetActive(true);
        Step();
        return hint;
    }
};

TEST_F(FirstPlayHintReplayTest, ASecondVisitAfterDismissingStartsWithoutTheHint) {
    ASSERT_TRUE(Show()->ActiveSelf());
    MobileInput::Instance()->IsPressureOn(true);
    StepSeconds(3);
    ASSERT_FALSE(Find("Hint")->ActiveSelf());
    EXPECT_FALSE(Show()->ActiveSelf()) << "the saved flag outlives the scene";
}

}  // namespace
}  // namespace jw::test
