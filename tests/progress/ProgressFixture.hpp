// The progress tests' fixture: the headless engine with the static progress values reset, and the
// small gameplay scene of GameplayScene.hpp loaded under a build index of its own.
#pragma once

#include <string>
#include <string_view>

#include "support/EngineFixture.hpp"

namespace jw::test {

class ProgressFixture : public EngineFixture {
  protected:
    static constexpr int kGameplayIndex = 2;

    void SetUp() override;
    void TearDown() override;
    // Loads a gameplay scene text as build index kGameplayIndex (a gameplay scene reloads itself by it).
    void LoadGameplay(const std::string& json);
    // The saved int under `key` (0 when absent).
    static int SavedInt(std::string_view key);
    static void SaveInt(std::string_view key, int value);
};

}  // namespace jw::test
