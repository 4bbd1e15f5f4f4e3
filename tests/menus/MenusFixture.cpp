/*
 * Prepares and undoes the engine state the menu tests share, and builds the JSON text of a gun
 * shop scene for them to load. Set-up fills the build list, loads the settings, hooks in input,
 * captures links and pins the network, all on top of the base fixture. Much of this state is
 * static or belongs to the one engine, so tear-down has to release whatever points into the
 * fixture before the fixture goes. The shop text is plain JSON, so a test can extend it before
 * loading.
 */
#include "MenusFixture.hpp"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "menus/Loading.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/base/Settings.hpp"
#include "platform/input/Input.hpp"
#include "platform/system/Application.hpp"
#include "support/DriverProcess.hpp"

namespace jw::test {

void MenusFixture::SetUp() {
    EngineFixture::SetUp();
    // Every build index is an empty scene, so a test follows the loads by the scenes' names alone. The
    // file is the process's own: the test programs run side by side.
    static const std::filesystem::path empty = [] {
        // Runs once per process, because the path is a static local; later tests reuse the same
        // file.
        const auto file = FreshTempDir("menus") / "empty_scene.json";
        std::ofstream(file) << R"({"objects": []})";
        return file;
    }();
    const char* names[] = {"Splash Screen",   "MainMenu",        "Gameplay Mode 0",
                           "Gameplay Mode 1", "Gameplay Mode 2", "Gameplay Mode 3"};
    std::vector<BuildList::Entry> entries;
    // Position in the list is the build index, so "Gameplay Mode 0" is scene 2 and "Gameplay Mode
    // 3" is scene 5. The 6 must match the number of names.
    for (int i = 0; i < 6; ++i) entries.push_back({i, names[i], empty.string()});
    Engine::Main().Builds().Set(entries);
    ASSERT_TRUE(Settings::Main().Load(AssetPaths::DataRoot() / "settings.json", {}).ok());
    Input::Main().Reset();
    // The engine gets the address of a member, so tear-down must remove it before the fixture is
    // destroyed.
    Engine::Main().AddSystem(&input_);
    // Captures this fixture, hence the reset to null in tear-down. Returning true reports the link
    // as opened.
    Application::SetUrlOpener([this](const std::string& url) {
        openedLinks.push_back(url);
        return true;
    });
    Application::OverrideReachability(Reachability::ViaLocalAreaNetwork);
    // The index is static and would otherwise carry over from the test before.
    Loading::BuildIndex(0);
}

void MenusFixture::TearDown() {
    Application::SetUrlOpener(nullptr);
    Application::OverrideReachability(std::nullopt);
    Engine::Main().RemoveSystem(&input_);
    Input::Main().Reset();
    EngineFixture::TearDown();
}

std::string ShopScene(const std::string& extra) {
    std::string models, buttons, guns, btnRefs;
    for (int i = 0; i < 5; ++i) {
        const char* sep = i ? "," : "";
        models += fmt::format(R"({}{{"name": "Gun{}", "active": false}})", sep, i);
        buttons += fmt::format(R"({}{{"name": "Btn{}", "components": [{{"type": "Button"}}], "children": [
            {{"name": "Selected"}}, {{"name": "Unselected"}}, {{"name": "Frame"}}, {{"name": "Lock"}}]}})",
                               sep, i);
        // Scene prices differ from the price table on purpose: the table wins.
        guns += fmt::format(R"({}{{"gunPrice": 7, "gunModel": "../Models/Gun{}", "weaponName": "Gun {}",
            "pressure": 0.{}1, "Accuracy": 0.{}2, "Angle": 0.{}3, "Time": 0.{}4, "stability": 0.{}5}})",
                            sep, i, i, i, i, i, i, i);
        btnRefs += fmt::format(R"({}"Btn{}")", sep, i);
    }
    // The extra text lands right behind the last field of the shop component, so it must be empty
    // or begin with a comma. The bars start at 0.5, which no gun's stat equals, so a bar that was
    // never filled stands out.
    return fmt::format(R"({{"objects": [
  {{"name": "Manager", "components": [{{"type": "GameManager"}}]}},
  {{"name": "Models", "children": [{}]}},
  {{"name": "Shop", "components": [{{"type": "GunSelection", "mgr": "../Manager", "guns": [{}], "btnGuns": [{}],
     "imageFill": ["Bar0", "Bar1", "Bar2", "Bar3", "Bar4"],
     "btnGamePlay": "Play", "btnBuyGun": "Buy", "txtGunPrice": "Price",
     "txtTotalcoins": "Coins", "gunModels": "../Models", "pnlLoading": "../Loading"{}}}],
   "children": [{},
     {{"name": "Bar0", "components": [{{"type": "Image", "fillAmount": 0.5}}]}},
     {{"name": "Bar1", "components": [{{"type": "Image", "fillAmount": 0.5}}]}},
     {{"name": "Bar2", "components": [{{"type": "Image", "fillAmount": 0.5}}]}},
     {{"name": "Bar3", "components": [{{"type": "Image", "fillAmount": 0.5}}]}},
     {{"name": "Bar4", "components": [{{"type": "Image", "fillAmount": 0.5}}]}},
     {{"name": "Play", "components": [{{"type": "Button"}}]}},
     {{"name": "Buy", "components": [{{"type": "Button"}}]}},
     {{"name": "Price", "components": [{{"type": "Text"}}]}},
     {{"name": "Coins", "components": [{{"type": "Text"}}]}}]}},
  {{"name": "Loading", "active": false, "components": [{{"type": "Loading", "imageLoading": "Bar"}}],
   "children": [{{"name": "Bar", "components": [{{"type": "Image"}}]}}]}}]}})",
                       models, guns, btnRefs, extra, buttons);
}

}  // namespace jw::test
