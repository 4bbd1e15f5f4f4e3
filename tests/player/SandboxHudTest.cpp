// The playable yard's own HUD through the engine: the change-gun button starts hidden and only the
// touch controls' set-up shows it, once a gun beyond the first is owned.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerFixture.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/ui/Button.hpp"

namespace jw::test {
namespace {

// The sandbox is written by the scene generator into the baked assets.
std::string SandboxText() {
    const auto file = AssetPaths::Resolve("scenes/sandbox.json");
    if (!file) return "";
    std::ifstream in(file.value());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct OwnedGunsCase {
    const char* name;
    std::map<std::string, int> prefs;
    bool shown;
};

void PrintTo(const OwnedGunsCase& c, std::ostream* os) {
    *os << c.name;
}

class SandboxHudTest : public PlayerFixture, public ::testing::WithParamInterface<OwnedGunsCase> {};

TEST_P(SandboxHudTest, TheChangeGunButtonShowsOnlyWithASecondGunOwned) {
    const OwnedGunsCase& c = GetParam();
    for (const auto& [key, value] : c.prefs) PreferencesStore::Current().SetInt(key, value);
    const std::string text = SandboxText();
    ASSERT_FALSE(text.empty()) << "the sandbox scene could not be read";
    LoadText(text, "sandbox");
    SceneObject* button = Find("Canvas/Change Gun");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->ActiveSelf()) << "the scene itself must start it hidden";
    Step(2);
    EXPECT_EQ(button->ActiveSelf(), c.shown);
}

// The HUD has one way to spray, the toggle: a hold-to-spray button beside it would turn spraying off
// under a toggle still showing "on". Every pressure call of the HUD's buttons is the toggle's.
using SandboxHudWiringTest = PlayerFixture;

TEST_F(SandboxHudWiringTest, TheHudSpraysOnlyThroughThePressureToggle) {
    LoadText(SandboxText(), "sandbox");
    std::vector<std::string> pressureCalls;
    const std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        if (const Button* b = o.Get<Button>())
            for (const auto* list : {&b->onPress, &b->onPointerDown, &b->onPointerUp})
                for (const OperationCall& c : *list)
                    if (c.call == "MobileInput.ToggleUpdate" || c.call.rfind("MobileInput.Pressor", 0) == 0)
                        pressureCalls.push_back(o.Name() + " " + c.call);
        for (const auto& child : o.Children()) visit(*child);
    };
    visit(*Find("Canvas"));
    EXPECT_EQ(pressureCalls, std::vector<std::string>{"Pressure MobileInput.ToggleUpdate"});
}

INSTANTIATE_TEST_SUITE_P(
    OwnedGuns, SandboxHudTest,
    ::testing::Values(OwnedGunsCase{"NothingSaved", {}, false},
                      OwnedGunsCase{"OnlyGunZero", {{"UnlockedGun_Pref0", 1}}, false},
                      OwnedGunsCase{"GunOne", {{"UnlockedGun_Pref1", 1}}, true},
                      OwnedGunsCase{"OnlyGunThree", {{"UnlockedGun_Pref3", 1}}, true},
                      OwnedGunsCase{"GunFour", {{"UnlockedGun_Pref0", 1}, {"UnlockedGun_Pref4", 1}}, true},
                      // Only exactly 1 means owned.
                      OwnedGunsCase{"GunTwoNotOne", {{"UnlockedGun_Pref2", 2}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace jw::test
