// The progress tests' fixture: the headless engine with the static progress values reset.
#pragma once

#include <string>
#include <string_view>

#include "support/EngineFixture.hpp"

namespace jw::test {

class ProgressFixture : public EngineFixture {
  protected:
    void SetUp() override;

    template <typename T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->Get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    static int LogCount(LogLevel level, std::string_view fragment);
};

}  // namespace jw::test
