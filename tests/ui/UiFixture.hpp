// The UI test fixture: the headless engine with input latching and the event system plugged in, a
// 1920x1080 screen, clean input, and two probe components that scenes can wire buttons to and that
// record the pointer events they get.
#pragma once

#include <string>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectWidget.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {

// Has operations for buttons to call; every call lands in the shared journal.
class UiProbe : public Component {
  public:
    static std::vector<std::string>& Journal();
    static void Describe(TypeBuilder<UiProbe>& t);
    void Ping();
    void Add(int amount);
    int total = 0;
};

// A game component that takes pointers itself, as the HUD's hold-to-spray control does.
class PointerProbe : public Component, public PointerHandler {
  public:
    void OnPointerDown(const PointerEvent& e) override {
        events.push_back("down " + std::to_string(e.pointerId));
    }
    void OnDrag(const PointerEvent& e) override { events.push_back("drag " + std::to_string(e.pointerId)); }
    void OnPointerUp(const PointerEvent& e) override {
        events.push_back("up " + std::to_string(e.pointerId));
    }
    std::vector<std::string> events;
};

class UiFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A scene with one canvas (default settings) holding `children` (a JSON array's inside).
    Scene& LoadCanvas(const std::string& children);
    UiRect RectOf(const std::string& path);
    template <typename T>
    T* Get(const std::string& path) {
        SceneObject* o = Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->Get<T>() : nullptr;
    }
    // A real tap: a finger goes down and comes up through the input queue, a frame each.
    void Tap(Vec2 down, Vec2 up, int finger = 1);
    void Tap(Vec2 at) { Tap(at, at); }

    InputSystem inputSystem_;
    EventSystem events_;
};

}  // namespace jw::test
