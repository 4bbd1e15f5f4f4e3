// The player-control test fixture: the headless engine with input latching and pointer routing, a
// 1920x1080 screen and clean input, plus small conveniences for fingers and axes.
#pragma once

#include <string>

#include "platform/input/Input.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/EventSystem.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {

class PlayerFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->Get<T>() : nullptr;
    }
    // Queues a finger event for the next frame.
    static void Finger(int id, TouchPhase phase, Vec2 at) { Input::Main().QueueTouch(id, phase, at); }
    static void Axis(const char* name, float value) {
        ASSERT_TRUE(Input::Main().SetAxisOverride(name, value));
    }

    InputSystem inputSystem_;
    EventSystem events_;
};

}  // namespace jw::test
