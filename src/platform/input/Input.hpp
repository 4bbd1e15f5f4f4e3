// The input of one frame: touches, mouse, keys and the named axes. Backends and the automation driver
// queue raw events between frames; BeginFrame() latches them, so every component of a frame sees the
// same state. Screen space everywhere: pixels, origin at the bottom-left, y up.
//
// A queued event waits for the next frame. Each finger, key and button changes at most once per frame:
// a tap that begins and ends between two frames is reported Began in one frame and Ended in the next,
// and a key pressed and released between two frames is held for one frame, so nothing is lost. Events
// held back this way keep their order.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/input/Key.hpp"
#include "platform/input/Touch.hpp"
#include "platform/math/Math.hpp"

namespace jw {

// The named axes, for callers that read them every frame: Input::Axis(InputAxis) is an index, where
// the by-name Axis() compares strings. Names in Input::AxisNames(), in this order.
enum class InputAxis { Horizontal, Vertical, MouseX, MouseY, Count };

constexpr int kInputAxisCount = static_cast<int>(InputAxis::Count);

class Input {
  public:
    static Input& Main();

    // Mouse movement in pixels times this gives the "Mouse X" and "Mouse Y" axes.
    static constexpr float kMouseAxisSensitivity = 0.1f;

    // Back to nothing held, nothing queued, no overrides, the mouse not acting as a finger.
    void Reset();

    // Feeding, from backends and the driver (any thread).
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    void QueueKey(Key key, bool down);
    void QueueMouseMove(Vec2 position);
    void QueueMouseButton(MouseButton button, bool down, Vec2 position);
    // While on, the left mouse button is finger 0: down begins it, moves with the button held move it,
    // up ends it. The window turns this on; real fingers then take ids from 1.
    void SetMouseActsAsTouch(bool on);
    bool MouseActsAsTouch() const { return mouseActsAsTouch_; }

    // Latches the queued events into this frame's state. Called once at the start of each frame.
    void BeginFrame();

    // Touches of this frame, in the order their fingers went down.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;

    Vec2 MousePosition() const { return mousePosition_; }
    Vec2 MouseMovement() const { return mouseMovement_; }
    bool MouseHeld(MouseButton b) const { return MouseState(b).held; }
    bool MouseDown(MouseButton b) const { return MouseState(b).down; }
    bool MouseUp(MouseButton b) const { return MouseState(b).up; }

    bool KeyHeld(Key k) const { return KeyState(k).held; }
    bool KeyDown(Key k) const { return KeyState(k).down; }  // went down this frame
    bool KeyUp(Key k) const { return KeyState(k).up; }      // went up this frame

    // "Horizontal", "Vertical" (keys: -1, 0 or +1), "Mouse X", "Mouse Y"; 0 for other names.
    float Axis(std::string_view name) const;
    float Axis(InputAxis axis) const;
    // Pins an axis to a value until released with nullopt; wins over keys and mouse.
    Status SetAxisOverride(std::string_view name, std::optional<float> value);
    static const std::vector<std::string>& AxisNames();
    // The axis of one of AxisNames(); nullopt for any other name.
    static std::optional<InputAxis> AxisFromName(std::string_view name);

  private:
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vec2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    struct MouseMoveEvent {
        Vec2 position;
    };
    struct MouseButtonEvent {
        MouseButton button;
        bool down;
        Vec2 position;
    };
    using Event = std::variant<TouchEvent, KeyEvent, MouseMoveEvent, MouseButtonEvent>;

    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
        bool changed = false;  // this frame: a second change waits for the next frame
    };

    // Latching, one event at a time; false when the event must wait for the next frame.
    bool ApplyTouch(const TouchEvent& e);
    static bool ApplyButton(ButtonState& state, bool down);
    bool Apply(const Event& e);
    // What an event changes (a finger, a key, a button), so later events of it can wait too.
    static std::pair<int, int> ChannelOf(const Event& e);
    void StartFrameState();
    Touch* FindTouch(int fingerId);
    const ButtonState& KeyState(Key k) const;
    const ButtonState& MouseState(MouseButton b) const;
    float KeyAxis(Key positive, Key positiveAlt, Key negative, Key negativeAlt) const;
    void Push(Event e);

    mutable std::mutex queueMutex_;
    std::vector<Event> queue_;
    bool leftHeldQueued_ = false;  // the left button as the queue sees it, for the emulated finger
    Vec2 lastQueuedMouse_{0, 0};
    bool mouseActsAsTouch_ = false;

    std::vector<Touch> touches_;
    std::vector<Vec2> frameStartPositions_;  // per touch, for the deltas
    std::array<ButtonState, kKeyCount> keys_{};
    std::array<ButtonState, kMouseButtonCount> buttons_{};
    Vec2 mousePosition_{0, 0};
    Vec2 mouseMovement_{0, 0};
    std::array<std::optional<float>, kInputAxisCount> overrides_{};
};

}  // namespace jw
