// The engine's driver commands: scenes, time, registered fields and operations, statics, objects,
// saved values and the log. Input and UI commands live beside them in DriverInputCommands.cpp.
#include <fmt/format.h>

#include <cmath>

#include "platform/driver/Driver.hpp"
#include "platform/log/Log.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/time/Clock.hpp"

namespace jw {

namespace {

using Map = Value::Map;

// Positions and angles go out as [x, y, z] arrays.
Value Vec(Vec3 v) {
    return Value::Array{Value(v.x), Value(v.y), Value(v.z)};
}

// Having no scene is not an error here: both fields are answered as null.
Value SceneInfo() {
    Scene* s = Engine::Main().CurrentScene();
    if (s == nullptr) return Map{{"index", Value()}, {"name", Value()}};
    return Map{{"index", Value(s->BuildIndex())}, {"name", Value(s->Name())}};
}

// Shared by "time" and "step", so a field added here shows up in both answers unless Step removes
// it.
Value TimeInfo() {
    const Clock& c = Clock::Main();
    return Map{{"frame", Value(static_cast<int64_t>(c.Frame()))},
               {"time", Value(c.Time())},
               {"unscaledTime", Value(c.UnscaledTime())},
               {"deltaTime", Value(c.DeltaTime())},
               {"timeScale", Value(c.TimeScale())}};
}

// Picks the scene by the kind of "scene": an Int is a build index, a String a name, and other
// kinds get an error. The answer is read from the engine after the load, so it describes the scene
// that is then current.
Result<Value> Load(const Value& cmd) {
    auto scene = Driver::Require(cmd, "scene");
    if (!scene) return Error{scene.error()};
    const Value& s = *scene.value();
    // A number past int would wrap onto a real build index.
    if (s.GetKind() == Value::Kind::Int && (s.AsInt() < 0 || s.AsInt() > INT32_MAX))
        return Error{fmt::format("no scene has build index {}", s.AsInt())};
    // The cast to int is sound because the range was checked just above.
    Status st = s.GetKind() == Value::Kind::Int ? Engine::Main().LoadNow(static_cast<int>(s.AsInt()))
                : s.GetKind() == Value::Kind::String
                    ? Engine::Main().LoadNow(s.AsString())
                    : Status(Error{"\"scene\" must be a build index or a name"});
    if (!st) return Error{st.error()};
    return SceneInfo();
}

// Runs whole engine frames of a fixed length before answering. "frames" wins over "seconds" when
// both are given, and with neither a single frame of 1/60 s is run.
Result<Value> Step(const Value& cmd) {
    double dt = 1.0 / 60.0;
    if (cmd.Find("dt")) {
        auto d = Driver::Number(cmd, "dt");
        // The bounds also protect the division by dt below: zero, negative and NaN steps are
        // refused here.
        if (!d || !(d.value() > 0) || d.value() > 1)
            return Error{"\"dt\" must be a number of seconds in (0, 1]"};
        dt = d.value();
    }
    int64_t frames = 1;
    if (cmd.Find("frames")) {
        auto f = Driver::Number(cmd, "frames");
        if (!f || f.value() < 0 || f.value() != std::floor(f.value()))
            return Error{"\"frames\" must be a whole number"};
        // Checked while the count is still a double, so the cast to an integer cannot overflow.
        if (f.value() > 1e7) return Error{"at most 10 000 000 frames per step"};
        frames = static_cast<int64_t>(f.value());
    } else if (cmd.Find("seconds")) {
        auto s = Driver::Number(cmd, "seconds");
        if (!s || !(s.value() >= 0)) return Error{"\"seconds\" must be a non-negative number"};
        if (s.value() / dt > 1e7) return Error{"at most 10 000 000 frames per step"};
        // Rounded to the nearest frame, so a quotient that lands just under a whole number does
        // not lose one. At 1/60 s, 0.5 seconds is 30 frames, 0.01 seconds (0.6) is one and 0.008
        // seconds (0.48) is none.
        frames = std::llround(s.value() / dt);
    }
    if (frames > 10'000'000) return Error{"at most 10 000 000 frames per step"};
    // Quit and stop requests are tested before each frame, so a long step can end early and still
    // answer ok; the answered "frame" tells how far it got.
    for (int64_t i = 0; i < frames && !Engine::Main().QuitRequested() && !Driver::StopRequested(); ++i)
        Engine::Main().Frame(dt);
    Value info = TimeInfo();
    Map m = info.AsMap();
    // "deltaTime" is dropped because the answer of "step" does not list it; the "time" command
    // does.
    std::erase_if(m, [](const auto& kv) { return kv.first == "deltaTime"; });
    return Value(std::move(m));
}

// Lists the paths of the objects that carry a component of the type. An unknown type is an error,
// while a known type without instances gives an empty list.
Result<Value> FindObjects(const Value& cmd) {
    auto type = Driver::String(cmd, "type");
    if (!type) return Error{type.error()};
    if (Registry::Main().Find(type.value()) == nullptr)
        return Error{fmt::format("unknown type '{}'", type.value())};
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return Error{"no scene is loaded"};
    const bool inactive = cmd.Find("inactive") && cmd.Find("inactive")->GetKind() == Value::Kind::Bool &&
                          cmd.Find("inactive")->AsBool();
    Value::Array paths;
    SceneObject* last = nullptr;
    // Comparing with the previous object alone is enough as long as FindAll returns the components
    // of one object next to each other; an object that came up again later would be listed twice.
    for (Component* c : scene->FindAll(type.value(), inactive)) {
        if (c->Object() == last) continue;  // an object with two such components is listed once
        last = c->Object();
        paths.emplace_back(c->Object()->Path());
    }
    return Map{{"objects", Value(std::move(paths))}};
}

// Common first step of get, set and call, which act on a component and not on an object. A target
// such as {"path":"A"} resolves to an object alone and is refused here; adding "type", or a
// "field" that refers to a component, satisfies it.
Result<Component*> TargetComponent(const Value& cmd) {
    auto target = Driver::Require(cmd, "target");
    if (!target) return Error{target.error()};
    auto t = Driver::ResolveTarget(*target.value());
    if (!t) return Error{t.error()};
    if (t.value().component == nullptr) return Error{"the target must name a component (add \"type\")"};
    return t.value().component;
}

// Lets set and call turn object paths inside their values into scene objects. The scene is looked
// up when a path is resolved and not when the context is made; with no scene loaded a path
// resolves to null.
ReadContext SceneContext() {
    ReadContext ctx;
    ctx.resolveObject = [](std::string_view path) -> SceneObject* {
        Scene* s = Engine::Main().CurrentScene();
        return s ? s->Find(path) : nullptr;
    };
    return ctx;
}

Result<Value> GetField(const Value& cmd) {
    auto c = TargetComponent(cmd);
    if (!c) return Error{c.error()};
    auto field = Driver::String(cmd, "field");
    if (!field) return Error{field.error()};
    auto v = Registry::Main().GetField(*c.value(), field.value());
    if (!v) return Error{v.error()};
    return Map{{"value", v.value()}};
}

// Resolves the component, then the field name, then the value, and reports the first that fails,
// so nothing is written until the whole command has been read. Success answers null, which the
// driver sends as a bare {"ok":true}.
Result<Value> SetField(const Value& cmd) {
    auto c = TargetComponent(cmd);
    if (!c) return Error{c.error()};
    auto field = Driver::String(cmd, "field");
    if (!field) return Error{field.error()};
    auto value = Driver::Require(cmd, "value");
    if (!value) return Error{value.error()};
    if (Status s = Registry::Main().SetField(*c.value(), field.value(), *value.value(), SceneContext()); !s)
        return Error{s.error()};
    return Value();
}

// Operations take at most one argument. It still comes wrapped in an array: "args":[5] passes 5,
// while a missing or empty "args" passes a null Value.
Result<Value> Call(const Value& cmd) {
    auto c = TargetComponent(cmd);
    if (!c) return Error{c.error()};
    auto op = Driver::String(cmd, "op");
    if (!op) return Error{op.error()};
    Value arg;
    if (const Value* args = cmd.Find("args")) {
        if (args->GetKind() != Value::Kind::Array || args->AsArray().size() > 1)
            return Error{"\"args\" must be an array of at most one value"};
        if (!args->AsArray().empty()) arg = args->AsArray()[0];
    }
    auto r = Registry::Main().Call(*c.value(), op.value(), arg, SceneContext());
    if (!r) return Error{r.error()};
    return Map{{"value", r.value()}};
}

// The value is read back after the optional set, so the answer shows what the static holds now and
// not just an echo of the command. A refused set returns its error, prefixed with the name, before
// the read.
Result<Value> Static(const Value& cmd) {
    auto name = Driver::String(cmd, "name");
    if (!name) return Error{name.error()};
    const StaticInfo* s = Registry::Main().FindStatic(name.value());
    if (s == nullptr) return Error{fmt::format("unknown static value '{}'", name.value())};
    if (const Value* v = cmd.Find("value"))
        if (Status st = s->set(*v); !st) return Error{fmt::format("{}: {}", name.value(), st.error())};
    return Map{{"value", s->get()}};
}

// Works on the object alone: a target that names a component is accepted and describes the object
// that component sits on. Component types are listed in the object's own order.
Result<Value> ObjectInfo(const Value& cmd) {
    auto target = Driver::Require(cmd, "target");
    if (!target) return Error{target.error()};
    auto t = Driver::ResolveTarget(*target.value());
    if (!t) return Error{t.error()};
    SceneObject* o = t.value().object;
    Value::Array components;
    for (const auto& c : o->Components()) components.emplace_back(c->TypeName());
    const Transform& tf = o->GetTransform();
    return Map{{"path", Value(o->Path())},
               {"activeSelf", Value(o->ActiveSelf())},
               {"activeInHierarchy", Value(o->ActiveInHierarchy())},
               {"position", Vec(tf.Position())},
               {"euler", Vec(tf.Euler())},
               {"localPosition", Vec(tf.LocalPosition())},
               {"localEuler", Vec(tf.LocalEuler())},
               {"components", Value(std::move(components))}};
}

}  // namespace

Result<Value> PrefsCommand(const Value& cmd);  // DriverPrefsCommand.cpp

// The handlers of "quit" and "help" keep a reference to this Driver, so they must not outlive it,
// and a copy of the Driver would still act on the original.
void AddEngineCommands(Driver& d) {
    d.Add("load", R"({"cmd":"load","scene":2|"MainMenu"}: load a scene now; answers index, name)", Load);
    d.Add(
        "step",
        R"({"cmd":"step","frames":N|"seconds":S,"dt":1/60}: run frames; answers frame, time, unscaledTime, timeScale)",
        Step);
    d.Add("find", R"({"cmd":"find","type":"T","inactive":false}: paths of objects with a T, in scene order)",
          FindObjects);
    d.Add("get", R"({"cmd":"get","target":{...},"field":"f"}: a registered field's value)", GetField);
    d.Add("set", R"({"cmd":"set","target":{...},"field":"f","value":v}: sets a registered field)", SetField);
    d.Add(
        "call",
        R"({"cmd":"call","target":{...},"op":"Name","args":[...]}: calls a registered operation; answers value)",
        Call);
    d.Add("static",
          R"({"cmd":"static","name":"Class.field","value":v}: reads (or sets, then reads) a static value)",
          Static);
    d.Add(
        "object",
        R"({"cmd":"object","target":{...}}: path, active flags, world and local position and Euler angles, components)",
        ObjectInfo);
    d.Add("prefs", R"({"cmd":"prefs","op":"get|set|has|delete|all","key":"k","type":"int|float","value":v})",
          PrefsCommand);
    d.Add(
        "time",
        R"({"cmd":"time","timeScale":x}: frame, time, unscaledTime, deltaTime, timeScale (sets the scale first))",
        [](const Value& cmd) -> Result<Value> {
            // The scale is set before TimeInfo runs, so the answer already carries the new one.
            // Zero is allowed.
            if (cmd.Find("timeScale")) {
                auto s = Driver::Number(cmd, "timeScale");
                if (!s || s.value() < 0) return Error{"\"timeScale\" must be a non-negative number"};
                Clock::Main().TimeScale(static_cast<float>(s.value()));
            }
            return TimeInfo();
        });
    d.Add("scene", R"({"cmd":"scene"}: the current scene's index and name)",
          [](const Value&) -> Result<Value> { return SceneInfo(); });
    d.Add("log", R"({"cmd":"log","since":n}: log lines numbered n and later; answers lines, next)",
          [](const Value& cmd) -> Result<Value> {
              // Without "since" the reading starts from number 0.
              uint64_t since = 0;
              if (cmd.Find("since")) {
                  auto n = Driver::Number(cmd, "since");
                  // Past 2^63 a line number cannot exist; the cast would not be defined there.
                  if (!n || !(n.value() >= 0) || n.value() >= 9.2e18)
                      return Error{"\"since\" must be a non-negative number below 2^63"};
                  since = static_cast<uint64_t>(n.value());
              }
              Value::Array lines;
              for (const LogLine& l : Log::Since(since))
                  lines.emplace_back(Map{{"n", Value(static_cast<int64_t>(l.n))},
                                         {"level", Value(std::string(LogLevelName(l.level)))},
                                         {"text", Value(l.text)}});
              return Map{{"lines", Value(std::move(lines))},
                         {"next", Value(static_cast<int64_t>(Log::Next()))}};
          });
    d.Add("pause", R"({"cmd":"pause","paused":true}: the app's pause (true) and resume (false))",
          [](const Value& cmd) -> Result<Value> {
              // The flag is required and must be a real boolean, so 1 or "true" is refused. The
              // answer comes from the engine after the change.
              const Value* p = cmd.Find("paused");
              if (p == nullptr || p->GetKind() != Value::Kind::Bool)
                  return Error{"\"paused\" must be true or false"};
              Engine::Main().SetPaused(p->AsBool());
              return Map{{"paused", Value(Engine::Main().Paused())}};
          });
    d.Add("quit", R"({"cmd":"quit"}: ends the driver)", [&d](const Value&) -> Result<Value> {
        // This just sets a flag. RunLines sees it after writing this command's answer, and a step
        // loop watches the engine's own quit request instead.
        d.RequestQuit();
        return Value();
    });
    d.Add("help", R"({"cmd":"help"}: this list; {"cmd":"help","type":"Image"}: a type's fields and operations)",
          [&d](const Value& cmd) -> Result<Value> {
        if (const Value* type = cmd.Find("type")) {
            // A "type" that is not a string becomes a null info as well, so it shares the error
            // for an unknown name.
            const TypeInfo* info =
                type->GetKind() == Value::Kind::String ? Registry::Main().Find(type->AsString()) : nullptr;
            if (info == nullptr) return Error{"\"type\" must name a registered type"};
            return Registry::Main().Describe(*info);
        }
        Value::Array list;
        // The table is read when help is called, so commands added after this function ran, such
        // as the input ones, are listed too, in the order they were first added.
        for (const auto& c : d.Commands())
            list.emplace_back(Map{{"cmd", Value(c.name)}, {"usage", Value(c.usage)}});
        return Map{{"commands", Value(std::move(list))}};
    });
}

}  // namespace jw
