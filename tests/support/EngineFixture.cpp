/*
 * Gives every engine test a clean start and short helpers for loading a scene from text, running
 * frames and counting log lines. SetUp resets the engine, the log ring and the preferences, while
 * type registration happens once per process.
 */
#include "support/EngineFixture.hpp"

#include <cmath>

#include "app/GameTypes.hpp"
#include "platform/demo/DemoTypes.hpp"
#include "platform/prefs/MemoryPreferencesStore.hpp"

namespace jw::test {

void RegisterAllTypesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterAllTypes();
    RegisterDemoTypes();
}

void EngineFixture::SetUp() {
    RegisterAllTypesOnce();
    Engine::Main().Reset();
    Log::ClearRing();
    // Static because the current-store pointer is not cleared in TearDown; emptying it separates
    // the tests.
    static MemoryPreferencesStore store;
    store.DeleteAll();
    PreferencesStore::SetCurrent(&store);
}

void EngineFixture::TearDown() {
    Engine::Main().Reset();
}

Scene& EngineFixture::LoadText(const std::string& json, const std::string& name) {
    auto scene = SceneFile::Parse(json, "test.json", name, -1);
    EXPECT_TRUE(scene.ok()) << (scene.ok() ? "" : scene.error());
    // The failed EXPECT alone would let the test go on without a scene.
    if (!scene.ok()) throw std::runtime_error(scene.error());
    Engine::Main().Install(std::move(scene.value()));
    return CurrentScene();
}

std::string EngineFixture::LoadError(const std::string& json) {
    auto scene = SceneFile::Parse(json, "test.json", "Test", -1);
    return scene.ok() ? std::string() : scene.error();
}

void EngineFixture::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) Engine::Main().Frame(dt);
}

void EngineFixture::StepSeconds(double seconds, double dt) {
    // Rounds because division may land just below a whole number: 0.3 / 0.1 gives 2.999…, which
    // truncation would turn into 2 frames.
    Step(static_cast<int>(std::lround(seconds / dt)), dt);
}

int EngineFixture::LogCount(LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const std::string& text : Log::Texts(level))
        if (text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace jw::test
