// The headless engine fixture: a fresh engine, clock and log ring per test, a memory preferences store,
// scenes from inline JSON, and fixed 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/time/Clock.hpp"

namespace jw::test {

// Registers every engine and game type once per process.
void RegisterAllTypesOnce();

class EngineFixture : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // Loads a scene from JSON text and installs it as the current scene; fails the test on error.
    Scene& LoadText(const std::string& json, const std::string& name = "Test");
    // The error a scene text is refused with ("" when it loads).
    std::string LoadError(const std::string& json);
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    void StepSeconds(double seconds, double dt = 1.0 / 60.0);
    Scene& CurrentScene() { return *Engine::Main().CurrentScene(); }
    // The component of type T on the object at `path`; fails the test when there is none.
    template <typename T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        T* t = o ? o->Get<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // How many log lines of `level` contain `fragment`.
    static int LogCount(LogLevel level, std::string_view fragment);
    SceneObject* Find(const std::string& path) { return CurrentScene().Find(path); }
};

}  // namespace jw::test
