/*
 * Collects raw input events in a queue and turns them into one fixed state per frame. The Queue
 * functions check an event and append it under queueMutex_, adding finger 0 events when the mouse
 * acts as touch. BeginFrame() takes the queue, clears what lasted only one frame, and applies
 * events in order, putting back those that must wait. Touches, keys, buttons and overrides are not
 * guarded by the mutex, so they belong to the thread that runs the frames.
 */
#include "platform/input/Input.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"

namespace jw {

namespace {

bool IsEnd(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

Input& Input::Main() {
    static Input input;
    return input;
}

// Only the queue and the mouse emulation fields are shared with feeding threads and need the lock;
// the rest must be reset on the frame's thread.
void Input::Reset() {
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
        leftHeldQueued_ = false;
        lastQueuedMouse_ = {0, 0};
        mouseActsAsTouch_ = false;
    }
    touches_.clear();
    frameStartPositions_.clear();
    keys_.fill({});
    buttons_.fill({});
    mousePosition_ = {0, 0};
    mouseMovement_ = {0, 0};
    overrides_.fill(std::nullopt);
}

// The caller must already hold queueMutex_. Locking it here too would lock a non-recursive mutex
// twice.
void Input::Push(Event e) {
    queue_.push_back(std::move(e));
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (!Finite(position)) {
        Log::Error(fmt::format("touch of finger {} dropped: its position is not finite", fingerId));
        return;
    }
    std::lock_guard lock(queueMutex_);
    Push(TouchEvent{fingerId, phase, position});
}

void Input::QueueKey(Key key, bool down) {
    if (static_cast<int>(key) < 0 || static_cast<int>(key) >= kKeyCount) {
        Log::Error(fmt::format("key event dropped: {} is not a key", static_cast<int>(key)));
        return;
    }
    std::lock_guard lock(queueMutex_);
    Push(KeyEvent{key, down});
}

void Input::QueueMouseMove(Vec2 position) {
    if (!Finite(position)) {
        Log::Error("mouse move dropped: its position is not finite");
        return;
    }
    std::lock_guard lock(queueMutex_);
    Push(MouseMoveEvent{position});
    lastQueuedMouse_ = position;
    // Tests leftHeldQueued_ and not buttons_, because the latched state can lag behind the events
    // already queued.
    if (mouseActsAsTouch_ && leftHeldQueued_) Push(TouchEvent{0, TouchPhase::Moved, position});
}

void Input::QueueMouseButton(MouseButton button, bool down, Vec2 position) {
    if (static_cast<int>(button) < 0 || static_cast<int>(button) >= kMouseButtonCount || !Finite(position)) {
        Log::Error(fmt::format("mouse button event dropped: button {} at a bad position or not a button",
                               static_cast<int>(button)));
        return;
    }
    std::lock_guard lock(queueMutex_);
    Push(MouseButtonEvent{button, down, position});
    lastQueuedMouse_ = position;
    // A repeated down or up changes nothing for the finger, so finger 0 gets one Began per press.
    // The held flag is tracked even while the emulation is off.
    if (button != MouseButton::Left || down == leftHeldQueued_) return;
    leftHeldQueued_ = down;
    if (mouseActsAsTouch_) Push(TouchEvent{0, down ? TouchPhase::Began : TouchPhase::Ended, position});
}

void Input::SetMouseActsAsTouch(bool on) {
    std::lock_guard lock(queueMutex_);
    if (on == mouseActsAsTouch_) return;
    // A finger the mouse was holding down must not stay down forever.
    if (!on && leftHeldQueued_) Push(TouchEvent{0, TouchPhase::Canceled, lastQueuedMouse_});
    mouseActsAsTouch_ = on;
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// Ended and canceled touches live for exactly one frame and go first. The start positions are then
// rebuilt in the order of touches_, because ApplyTouch() uses one index for both vectors.
void Input::StartFrameState() {
    std::erase_if(touches_, [](const Touch& t) { return IsEnd(t.phase); });
    frameStartPositions_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
        frameStartPositions_.push_back(t.position);
    }
    // held is left alone: it carries over from frame to frame until an opposite event arrives.
    for (ButtonState& k : keys_) k.down = k.up = k.changed = false;
    for (ButtonState& b : buttons_) b.down = b.up = b.changed = false;
}

bool Input::ApplyTouch(const TouchEvent& e) {
    Touch* t = FindTouch(e.fingerId);
    if (t == nullptr) {
        // Moves and ends of a finger that is not down (lost to a scene reset, say) mean nothing.
        if (e.phase == TouchPhase::Began) {
            // Both vectors grow together to keep their indexes in step.
            touches_.push_back(Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began});
            frameStartPositions_.push_back(e.position);
        }
        return true;
    }
    // A finger that began or ended this frame keeps that phase; what follows waits a frame, so the
    // down point and the up point are both seen where they happened.
    if (t->phase == TouchPhase::Began || IsEnd(t->phase)) return false;
    const auto index = static_cast<size_t>(t - touches_.data());
    t->position = e.position;
    // Measured from the start of the frame, not from the last event: a finger at x 10 that moves
    // to 14 and then 20 in one frame reports a delta of 10.
    t->deltaPosition = e.position - frameStartPositions_[index];
    // A second Began for a finger that is down is taken as a move of it.
    t->phase = IsEnd(e.phase) ? e.phase : TouchPhase::Moved;
    return true;
}

// Returns true when the event is used up, even if it changed nothing, and false when it must wait.
// A down, up and down queued together take three frames, one change in each.
bool Input::ApplyButton(ButtonState& state, bool down) {
    if (down == state.held) return true;  // key repeat, or an up for a key never seen down
    if (state.changed) return false;
    state.held = down;
    state.down = down;
    state.up = !down;
    state.changed = true;
    return true;
}

bool Input::Apply(const Event& e) {
    if (const auto* touch = std::get_if<TouchEvent>(&e)) return ApplyTouch(*touch);
    if (const auto* key = std::get_if<KeyEvent>(&e))
        return ApplyButton(keys_[static_cast<size_t>(key->key)], key->down);
    if (const auto* move = std::get_if<MouseMoveEvent>(&e)) {
        mousePosition_ = move->position;
        return true;
    }
    const auto& button = std::get<MouseButtonEvent>(e);
    // A button change that waits leaves the mouse position alone, so its position arrives together
    // with the change.
    if (!ApplyButton(buttons_[static_cast<size_t>(button.button)], button.down)) return false;
    mousePosition_ = button.position;
    return true;
}

// The first number is the kind of event, which keeps finger 2 at {0, 2} apart from the key
// numbered 2 at {1, 2}.
std::pair<int, int> Input::ChannelOf(const Event& e) {
    if (const auto* touch = std::get_if<TouchEvent>(&e)) return {0, touch->fingerId};
    if (const auto* key = std::get_if<KeyEvent>(&e)) return {1, static_cast<int>(key->key)};
    if (const auto* button = std::get_if<MouseButtonEvent>(&e)) return {2, static_cast<int>(button->button)};
    return {3, 0};
}

// The lock is held only to swap the queue out and later to merge it back, so feeding threads are
// not held up while events are applied.
void Input::BeginFrame() {
    std::vector<Event> events;
    {
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
    }
    StartFrameState();
    const Vec2 mouseStart = mousePosition_;
    std::vector<Event> waiting;
    // Once an event of a channel waits, the later ones of that channel wait untried. Take a held
    // key with up, down, up queued after a change this frame: the first up is refused, and without
    // this list the down would pass as a repeat and be lost.
    std::vector<std::pair<int, int>> blocked;
    for (Event& e : events) {
        const auto channel = ChannelOf(e);
        const bool isBlocked = std::find(blocked.begin(), blocked.end(), channel) != blocked.end();
        if (isBlocked || !Apply(e)) {
            if (!isBlocked) blocked.push_back(channel);
            waiting.push_back(std::move(e));
        }
    }
    // The net movement of the frame: moves from x 100 to 104 and then 110 give 10.
    mouseMovement_ = mousePosition_ - mouseStart;
    std::lock_guard lock(queueMutex_);
    // Events queued while this frame latched come after the ones that waited.
    waiting.insert(waiting.end(), std::make_move_iterator(queue_.begin()),
                   std::make_move_iterator(queue_.end()));
    queue_ = std::move(waiting);
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Error(
            fmt::format("Input::GetTouch({}): there are {} touches this frame; index below TouchCount()",
                        index, TouchCount()));
        return Touch{};
    }
    return touches_[static_cast<size_t>(index)];
}

// A key outside the table reads as a button that is neither held nor changed, so callers need no
// range check.
const Input::ButtonState& Input::KeyState(Key k) const {
    static const ButtonState none;
    const int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? keys_[static_cast<size_t>(i)] : none;
}

const Input::ButtonState& Input::MouseState(MouseButton b) const {
    static const ButtonState none;
    const int i = static_cast<int>(b);
    return i >= 0 && i < kMouseButtonCount ? buttons_[static_cast<size_t>(i)] : none;
}

// Opposite keys cancel to 0, and holding both keys of one direction still gives 1.
float Input::KeyAxis(Key positive, Key positiveAlt, Key negative, Key negativeAlt) const {
    const bool plus = KeyHeld(positive) || KeyHeld(positiveAlt);
    const bool minus = KeyHeld(negative) || KeyHeld(negativeAlt);
    return static_cast<float>(plus) - static_cast<float>(minus);
}

// The order must match InputAxis, since AxisFromName() casts the position in this list to the
// enum.
const std::vector<std::string>& Input::AxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
    return names;
}

std::optional<InputAxis> Input::AxisFromName(std::string_view name) {
    const auto& names = AxisNames();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<InputAxis>(it - names.begin());
}

// An unknown name quietly reads as 0, whereas SetAxisOverride() reports it as an error.
float Input::Axis(std::string_view name) const {
    const std::optional<InputAxis> axis = AxisFromName(name);
    return axis ? Axis(*axis) : 0.0f;
}

float Input::Axis(InputAxis axis) const {
    const auto index = static_cast<size_t>(axis);
    if (index >= overrides_.size()) return 0;
    // Tests whether a value is present, not whether it is nonzero, so an axis pinned to 0 ignores
    // keys and mouse.
    if (overrides_[index]) return *overrides_[index];
    switch (axis) {
        case InputAxis::Horizontal:
            return KeyAxis(Key::D, Key::Right, Key::A, Key::Left);
        case InputAxis::Vertical:
            return KeyAxis(Key::W, Key::Up, Key::S, Key::Down);
        case InputAxis::MouseX:
            // A movement of 30 pixels in the frame gives 3, so this axis is not limited to the
            // range -1 to 1.
            return mouseMovement_.x * kMouseAxisSensitivity;
        case InputAxis::MouseY:
            return mouseMovement_.y * kMouseAxisSensitivity;
        case InputAxis::Count:
            break;
    }
    return 0;
}

Status Input::SetAxisOverride(std::string_view name, std::optional<float> value) {
    const std::optional<InputAxis> axis = AxisFromName(name);
    if (!axis)
        return Error{
            fmt::format("no axis is named '{}' (axes: Horizontal, Vertical, Mouse X, Mouse Y)", name)};
    if (value && !std::isfinite(*value))
        return Error{fmt::format("axis '{}' cannot be set to a value that is not finite", name)};
    // An empty value clears the pin. The errors above return before this, leaving an earlier pin
    // in force.
    overrides_[static_cast<size_t>(*axis)] = value;
    return {};
}

}  // namespace jw
