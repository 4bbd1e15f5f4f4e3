// The settings panel's look-speed row: it shows the saved step, its buttons step it within 1 to 10
// and save each step at once, and a bad saved value shows and steps from the middle.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "MenusFixture.hpp"
#include "menus/LookSpeedSetting.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace jw::test {
namespace {

// The row's references are plain child names, so "Value" and "Bar" must stay children of "Row";
// the test reads the same two objects back by path.
constexpr const char* kRow = R"({"objects": [
  {"name": "Row", "components": [{"type": "LookSpeedSetting", "valueText": "Value", "speedBar": "Bar"}],
   "children": [{"name": "Value", "components": [{"type": "Text"}]},
                {"name": "Bar", "components": [{"type": "Image"}]}]}]})";

struct StepCase {
    const char* name;
    int saved;            // 0: nothing saved
    const char* presses;  // '-' slower, '+' faster
    int shown;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name, so it
// has to stay in the namespace of StepCase.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class LookSpeedSettingTest : public MenusFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(LookSpeedSettingTest, StepsWithinItsRangeAndSavesEachStep) {
    const StepCase& c = GetParam();
    // Saved before the scene loads, so the row finds the value when it starts. A case with 0
    // leaves the key absent.
    if (c.saved != 0) PreferencesStore::Current().SetInt("LookSpeed_Pref", c.saved);
    LoadText(kRow);
    Step();
    auto* row = Get<LookSpeedSetting>("Row");
    ASSERT_NE(row, nullptr);
    // The limit applies at each press, not to the sum: from 2, "----" stays at 1 after the first
    // press, and "++-" from the middle goes 6, 7, 6.
    for (const char* p = c.presses; *p != '\0'; ++p) (*p == '+') ? row->Faster() : row->Slower();
    EXPECT_EQ(Get<Text>("Row/Value")->text, fmt::format("{}", c.shown));
    // The bar shows tenths: step 8 fills 0.8, and the slowest step still fills 0.1.
    EXPECT_FLOAT_EQ(Get<Image>("Row/Bar")->fillAmount, static_cast<float>(c.shown) / 10.0f);
    // Cases without a press check the display alone. After a press the store must hold the shown
    // step, so 42 is replaced by 6.
    if (c.presses[0] != '\0') {
        EXPECT_EQ(PreferencesStore::Current().GetInt("LookSpeed_Pref"), c.shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Presses, LookSpeedSettingTest,
                         ::testing::Values(StepCase{"NothingSavedShowsTheMiddle", 0, "", 5},
                                           StepCase{"ShowsTheSavedStep", 8, "", 8},
                                           StepCase{"FasterAndSlower", 0, "++-", 6},
                                           StepCase{"StopsAtTheFastest", 9, "+++", 10},
                                           StepCase{"StopsAtTheSlowest", 2, "----", 1},
                                           StepCase{"ABadSavedValueStepsFromTheMiddle", 42, "+", 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
