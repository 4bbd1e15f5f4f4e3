// The menus tests' fixture: the headless engine with input, the shipped settings, a build list of empty
// scenes (so loads by index
// and by name can be followed), links captured instead of opened, the network pinned online, and the
// static build index back at 0.
#pragma once

#include <string>
#include <vector>

#include "platform/input/InputSystem.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {

class MenusFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The name and index of the scene now loaded.
    std::string SceneName() { return CurrentScene().Name(); }
    int SceneIndex() { return CurrentScene().BuildIndex(); }

    std::vector<std::string> openedLinks;

  private:
    InputSystem input_;
};

// A shop of five guns, each with a model, a button with its four children and distinct stat values,
// the play and buy buttons, the price and coin labels, the five stat bars and a loading panel.
// `extra` is appended to the GunSelection's fields (",\"lastUnlockedGunIndex\": 2").
std::string ShopScene(const std::string& extra = "");

}  // namespace jw::test
