/*
 * Puts the shared engine into a known state around each UI test and feeds it touches. SetUp runs
 * the base fixture first, then resets screen and input and plugs in the two systems; TearDown
 * unplugs them and resets again. Button calls end up in one journal shared by all UiProbe
 * instances.
 */
#include "UiFixture.hpp"

#include "platform/ui/Screen.hpp"

namespace jw::test {

std::vector<std::string>& UiProbe::Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void UiProbe::Describe(TypeBuilder<UiProbe>& t) {
    t.Operation("Ping", &UiProbe::Ping);
    t.Operation("Add", &UiProbe::Add);
}

void UiProbe::Ping() {
    Journal().push_back("Ping");
}

void UiProbe::Add(int amount) {
    total += amount;
    Journal().push_back("Add " + std::to_string(amount));
}

void UiFixture::SetUp() {
    EngineFixture::SetUp();
    // Static, because each test gets a new fixture object while the types are to be registered
    // once per process.
    static bool registered = false;
    if (!registered) {
        registered = true;
        Registry::Main().Add<UiProbe>("UiProbe");
        Registry::Main().Add<PointerProbe>("PointerProbe");
    }
    UiProbe::Journal().clear();
    Screen::Set(1920, 1080);
    Input::Main().Reset();
    Engine::Main().AddSystem(&inputSystem_);
    Engine::Main().AddSystem(&events_);
}

void UiFixture::TearDown() {
    EngineFixture::TearDown();
    // The engine holds pointers to this fixture's members, so they must be removed before the
    // fixture is destroyed.
    Engine::Main().RemoveSystem(&events_);
    Engine::Main().RemoveSystem(&inputSystem_);
    Input::Main().Reset();
    Screen::Set(1920, 1080);
}

Scene& UiFixture::LoadCanvas(const std::string& children) {
    return LoadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                    children + "]}]}");
}

UiRect UiFixture::RectOf(const std::string& path) {
    auto* rect = Get<RectWidget>(path);
    return rect ? rect->ScreenRect() : UiRect{};
}

void UiFixture::Tap(Vec2 down, Vec2 up, int finger) {
    Input::Main().QueueTouch(finger, TouchPhase::Began, down);
    Step();
    Input::Main().QueueTouch(finger, TouchPhase::Ended, up);
    Step();
}

}  // namespace jw::test
