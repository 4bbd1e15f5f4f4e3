// The driver's input and UI commands: what a player sees of a widget, taps through the event system,
// and pointer, touch, key and axis input queued for the next step (as a player's input would be).
#include <fmt/format.h>

#include "platform/driver/Driver.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Text.hpp"

namespace jw {

namespace {

using Map = Value::Map;

// Taps get a pointer of their own, so they never cut into a drag the driver is holding on finger 0.
constexpr int kTapPointer = 1000;

// The four channels go out as plain numbers in the order r, g, b, a.
Value ColorValue(const Color& c) {
    return Value::Array{Value(c.r), Value(c.g), Value(c.b), Value(c.a)};
}

// Both coordinates are needed: if either is absent or not a number, the same error answers and
// nothing is queued.
Result<Vec2> Point(const Value& cmd) {
    auto x = Driver::Number(cmd, "x");
    auto y = Driver::Number(cmd, "y");
    if (!x || !y) return Error{"\"x\" and \"y\" must be numbers (screen pixels, origin bottom-left)"};
    return Vec2(static_cast<float>(x.value()), static_cast<float>(y.value()));
}

// Turns the command's "target" into an object. A missing "target" and one that does not resolve
// each pass on the error text of the Driver call that failed, so callers only forward it.
Result<SceneObject*> TargetObject(const Value& cmd) {
    auto target = Driver::Require(cmd, "target");
    if (!target) return Error{target.error()};
    auto t = Driver::ResolveTarget(*target.value());
    if (!t) return Error{t.error()};
    return t.value().object;
}

// Path and visible are in every answer. The other keys appear only when the object has the
// component they come from, so a missing key means a missing component, not an empty value.
Result<Value> WidgetInfo(const Value& cmd) {
    auto o = TargetObject(cmd);
    if (!o) return Error{o.error()};
    SceneObject* obj = o.value();
    Map m{{"path", Value(obj->Path())}, {"visible", Value(obj->ActiveInHierarchy())}};
    if (auto* text = obj->Get<Text>()) {
        m.emplace_back("text", Value(text->PlainText()));
        m.emplace_back("fontSize", Value(text->fontSize));
    }
    // "drawn" is the graphic's own enabled flag while "visible" is the object's active state in
    // the hierarchy, so one can be true while the other is false.
    if (auto* graphic = obj->Get<Graphic>()) {
        m.emplace_back("color", ColorValue(graphic->color));
        m.emplace_back("drawn", Value(graphic->Enabled()));
    }
    if (auto* image = obj->Get<Image>()) {
        m.emplace_back("fill", Value(image->fillAmount));
        // An image without a sprite still gets the key, with a null value, which tells it apart
        // from an object that has no Image.
        m.emplace_back("sprite", image->sprite ? Value(image->sprite->Name()) : Value());
    }
    if (auto* button = obj->Get<Button>()) m.emplace_back("interactable", Value(button->interactable));
    if (auto* rect = obj->Get<RectWidget>()) {
        const UiRect r = rect->ScreenRect();
        m.emplace_back("rect", Value::Array{Value(r.x), Value(r.y), Value(r.width), Value(r.height)});
    }
    return Value(std::move(m));
}

// Sends the press straight to the event system instead of queueing it in Input, so the down and
// the up have both happened before the command answers. The target only supplies the point: "hit"
// is whatever took the press there, and differs from the target when something else receives it.
Result<Value> Tap(const Value& cmd) {
    auto o = TargetObject(cmd);
    if (!o) return Error{o.error()};
    auto* rect = o.value()->Get<RectWidget>();
    if (rect == nullptr)
        return Error{fmt::format("'{}' is not a widget (it has no RectWidget)", o.value()->Path())};
    EventSystem* events = EventSystem::Current();
    if (events == nullptr) return Error{"there is no event system"};
    // Taken once, before the press, so the up lands on the same point as the down even if the
    // press moves or destroys the widget.
    const Vec2 centre = rect->ScreenRect().Center();
    // The press may run operations that destroy what it hit: keep its path, not the pointer.
    SceneObject* took = events->PointerDown(kTapPointer, centre);
    // The path is stored before the up is sent, as the up can also run code that changes the
    // scene. It is null when nothing took the press.
    const Value hit = took ? Value(took->Path()) : Value();
    // Sent even when nothing was hit, so that each down of this pointer is paired with an up.
    events->PointerUp(kTapPointer, centre);
    return Map{{"hit", hit}, {"at", Value::Array{Value(centre.x), Value(centre.y)}}};
}

// The pointer is the mouse, which acts as finger 0 as in the window.
Result<Value> PointerCommand(const Value& cmd) {
    auto p = Point(cmd);
    if (!p) return Error{p.error()};
    auto state = Driver::String(cmd, "state");
    if (!state) return Error{state.error()};
    Input& in = Input::Main();
    // The move goes first, while the left button is still up in the queue, so it adds no finger
    // event. A down at (10, 20) therefore queues a mouse move, a button press and, with the mouse
    // acting as touch, Began for finger 0 at (10, 20).
    if (state.value() == "down") {
        in.QueueMouseMove(p.value());
        in.QueueMouseButton(MouseButton::Left, true, p.value());
    } else if (state.value() == "drag") {
        // Without an earlier "down" this only moves the mouse: QueueMouseMove() adds a finger move
        // only while the left button is held.
        in.QueueMouseMove(p.value());
    } else if (state.value() == "up") {
        // Here the button is still held when the move is queued, so finger 0 gets Moved to the
        // final point and then Ended at that point.
        in.QueueMouseMove(p.value());
        in.QueueMouseButton(MouseButton::Left, false, p.value());
    } else {
        return Error{"\"state\" must be \"down\", \"drag\" or \"up\""};
    }
    return Value();
}

// Success means that the event was queued, not that it had an effect: "moved" or "ended" for a
// finger that is not down is accepted here and ignored when the frame latches it. Id 0 is also the
// finger that the mouse drives, so mixing it with the pointer command changes one and the same
// touch.
Result<Value> TouchCommand(const Value& cmd) {
    auto p = Point(cmd);
    if (!p) return Error{p.error()};
    auto id = Driver::Number(cmd, "id");
    if (!id || id.value() < 0 || id.value() > 64) return Error{"\"id\" must be a finger number from 0 to 64"};
    auto phase = Driver::String(cmd, "phase");
    if (!phase) return Error{phase.error()};
    // Names are compared exactly, so "Began" with a capital is refused.
    static const std::vector<std::pair<std::string, TouchPhase>> phases = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled}};
    for (const auto& [name, value] : phases)
        if (name == phase.value()) {
            Input::Main().QueueTouch(static_cast<int>(id.value()), value, p.value());
            return Value();
        }
    return Error{"\"phase\" must be began, moved, stationary, ended or canceled"};
}

Result<Value> KeyCommand(const Value& cmd) {
    auto name = Driver::String(cmd, "key");
    if (!name) return Error{name.error()};
    // The lookup ignores case, so "space" and "Space" name the same key.
    const auto key = KeyFromName(name.value());
    if (!key) return Error{fmt::format("unknown key '{}'", name.value())};
    // There is no default and no conversion: a missing "down" or a number such as 1 is an error. A
    // key sent with true stays held over the following steps until false is sent.
    const Value* down = cmd.Find("down");
    if (down == nullptr || down->GetKind() != Value::Kind::Bool)
        return Error{"\"down\" must be true or false"};
    Input::Main().QueueKey(*key, down->AsBool());
    return Value();
}

Result<Value> AxisCommand(const Value& cmd) {
    auto name = Driver::String(cmd, "name");
    if (!name) return Error{name.error()};
    const Value* v = cmd.Find("value");
    // Stays empty both when "value" is absent and when it is null, and an empty value releases the
    // axis.
    std::optional<float> value;
    if (v != nullptr && !v->IsNull()) {
        if (!v->IsNumber()) return Error{"\"value\" must be a number, or null to release the axis"};
        value = static_cast<float>(v->AsNumber());
    }
    // The override is written at once instead of being queued, and it lasts over later steps until
    // released. An unknown axis name or a value that is not finite comes back as an error.
    if (Status s = Input::Main().SetAxisOverride(name.value(), value); !s) return Error{s.error()};
    return Value();
}

}  // namespace

void AddInputCommands(Driver& d) {
    // The pointer command relies on this to produce finger 0. Input::Reset() turns it off again,
    // after which pointer commands move the mouse and its button but no finger.
    Input::Main().SetMouseActsAsTouch(true);
    d.Add(
        "widget",
        R"({"cmd":"widget","target":{...}}: visible, text, fontSize, color, fill, sprite, interactable, rect (x, y, w, h screen pixels))",
        WidgetInfo);
    d.Add(
        "tap",
        R"({"cmd":"tap","target":{...}}: pointer down and up at the widget's centre; answers hit, the path that took it)",
        Tap);
    d.Add(
        "pointer",
        R"({"cmd":"pointer","x":..,"y":..,"state":"down|drag|up"}: the mouse as finger 0, for the next step)",
        PointerCommand);
    d.Add(
        "touch",
        R"({"cmd":"touch","id":0,"phase":"began|moved|stationary|ended","x":..,"y":..}: held until the next step)",
        TouchCommand);
    d.Add("key", R"({"cmd":"key","key":"E","down":true}: a key for the next step)", KeyCommand);
    d.Add("axis", R"({"cmd":"axis","name":"Horizontal","value":1.0}: pins a named axis (null releases it))",
          AxisCommand);
}

}  // namespace jw
