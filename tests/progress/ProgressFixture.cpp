/*
 * Puts the engine and the static progress state into a known condition around each test, and gives
 * tests short ways to load a gameplay scene and to read or write saved numbers. The static values
 * outlive an engine, so SetUp resets them after the base has started, and TearDown removes the URL
 * opener before the base shuts down.
 */
#include "ProgressFixture.hpp"

#include <stdexcept>

#include "core/WasherGun.hpp"
#include "menus/Loading.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/system/Application.hpp"
#include "progress/GameplaySettings.hpp"

namespace jw::test {

void ProgressFixture::SetUp() {
    EngineFixture::SetUp();
    WasherGun::newPercentageHasBeenCleaned = 0;
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 0;
    GameplaySettings::isTimeStart = false;
    Loading::BuildIndex(0);
    // Reports success without opening anything, so a link followed in a test starts no browser.
    Application::SetUrlOpener([](const std::string&) { return true; });
}

void ProgressFixture::TearDown() {
    Application::SetUrlOpener(nullptr);
    EngineFixture::TearDown();
}

void ProgressFixture::LoadGameplay(const std::string& json) {
    auto scene = SceneFile::Parse(json, "gameplay.json", "Gameplay", kGameplayIndex);
    // A scene the test cannot load ends the test at once, as the engine fixture's loader does.
    if (!scene.ok()) throw std::runtime_error(scene.error());
    Engine::Main().Install(std::move(scene.value()));
}

int ProgressFixture::SavedInt(std::string_view key) {
    return PreferencesStore::Current().GetInt(key);
}

void ProgressFixture::SaveInt(std::string_view key, int value) {
    PreferencesStore::Current().SetInt(key, value);
}

}  // namespace jw::test
