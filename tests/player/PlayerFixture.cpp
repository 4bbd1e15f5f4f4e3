/*
 * Adds the fixture's own input and event systems to the main engine for a test, and removes both
 * before the fixture owning them is destroyed.
 */
#include "PlayerFixture.hpp"

#include "platform/ui/Screen.hpp"

namespace jw::test {

void PlayerFixture::SetUp() {
    EngineFixture::SetUp();
    Screen::Set(1920, 1080);
    Input::Main().Reset();
    Engine::Main().AddSystem(&inputSystem_);
    Engine::Main().AddSystem(&events_);
}

void PlayerFixture::TearDown() {
    EngineFixture::TearDown();
    Engine::Main().RemoveSystem(&events_);
    Engine::Main().RemoveSystem(&inputSystem_);
    Input::Main().Reset();
}

}  // namespace jw::test
