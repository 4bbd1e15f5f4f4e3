// The progress tests' fixture: the headless engine with the static progress values reset.
#pragma once

#include <string>
#include <string_view>

#include "support/EngineFixture.hpp"

namespace jw::test {

class ProgressFixture : public EngineFixture {
  protected:
    void SetUp() override;
};

}  // namespace jw::test
