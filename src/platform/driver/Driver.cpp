/*
 * Turns lines of JSON into calls on a table of named handlers and writes their answers back as
 * lines. Both Run overloads wrap their input in a LineReader and share RunLines, which hands each
 * non-blank line to Handle; Handle checks, parses and converts it, then runs the matching command.
 * Handlers use the static helpers to read fields and to turn a "target" into an object or
 * component of the current scene. Failures travel as Result errors and end up as error lines, so
 * the loop carries on.
 */
#include "platform/driver/Driver.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platform/driver/LineReader.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/JsonValue.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

// Shared by all drivers, and no run resets it: once set, a later Run returns without reading a
// line until ClearStop is called.
std::atomic<bool> Driver::stop_{false};

namespace {

// The replace handler matters because messages can quote text from the command or the game: by
// default dump throws on invalid UTF-8. Indent -1 keeps the answer on one line.
std::string ErrorLine(std::string_view message) {
    return nlohmann::json{{"ok", false}, {"error", message}}.dump(-1, ' ', false,
                                                                  nlohmann::json::error_handler_t::replace);
}
// The deepest nesting of arrays and objects in a line, counted outside strings, before any parsing
// (the parser and the value conversion both recurse per level).
int NestingDepth(std::string_view line) {
    // For {"a":[1,"]"]} the result is 2: the bracket inside the string is skipped, and an escaped
    // quote does not end a string.
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char ch : line) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (ch == '\\')
                escaped = true;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

Driver::Driver() = default;

// Adding a name again replaces its entry in place, so names stay unique and the command keeps its
// position in the help list.
void Driver::Add(std::string name, std::string usage, Handler handler) {
    for (Command& c : commands_)
        if (c.name == name) {
            c = {std::move(name), std::move(usage), std::move(handler)};
            return;
        }
    commands_.push_back({std::move(name), std::move(usage), std::move(handler)});
}

// The cheap checks on raw text come first, so an oversized or too deeply nested line is refused
// before a JSON tree is built from it.
std::string Driver::Handle(std::string_view line) {
    if (line.size() > kMaxLine) return ErrorLine("the command line is longer than 1 MiB");
    if (NestingDepth(line) > kMaxDepth)
        return ErrorLine(fmt::format("the command nests deeper than {} levels", kMaxDepth));
    // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return ErrorLine("malformed JSON");
    if (!j.is_object()) return ErrorLine("a command is a JSON object");
    if (!j.contains("cmd") || !j["cmd"].is_string()) return ErrorLine("the command has no \"cmd\" string");
    auto command = JsonToValue(j, 65536);
    if (!command) return ErrorLine("bad value in the command" + command.error());
    const std::string name = j["cmd"].get<std::string>();
    for (const Command& c : commands_) {
        if (c.name != name) continue;
        Result<Value> answer = c.handler(command.value());
        if (!answer) return ErrorLine(answer.error());
        nlohmann::ordered_json out = {{"ok", true}};  // "ok" comes first, as the protocol reads
        // A handler that answers null adds nothing, leaving {"ok":true}. The other fields follow
        // "ok" in sorted key order, since nlohmann::json keeps its objects sorted.
        const nlohmann::json fields = ValueToJson(answer.value());
        if (fields.is_object())
            for (const auto& [key, value] : fields.items()) out[key] = value;
        return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return ErrorLine(fmt::format("unknown command '{}' (try {{\"cmd\":\"help\"}})", name));
}

int Driver::Run(std::istream& in, std::ostream& out) {
    LineReader reader(in, kMaxLine);
    return RunLines(reader, out);
}

int Driver::Run(int fd, std::ostream& out) {
    LineReader reader(fd, kMaxLine, &stop_);
    return RunLines(reader, out);
}

// Quit and stop are tested between lines, so the "quit" command still gets its answer written and
// flushed before the loop ends.
int Driver::RunLines(LineReader& reader, std::ostream& out) {
    std::string line;
    while (!quit_ && !StopRequested()) {
        const LineReader::Outcome got = reader.Next(line);
        if (got == LineReader::Outcome::End) break;
        if (got == LineReader::Outcome::TooLong) {
            out << ErrorLine("the command line is longer than 1 MiB") << '\n';
        } else {
            // Blank lines get no answer; "\r" counts as blank so that an empty line ending in CRLF
            // is skipped too.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out << Handle(line) << '\n';
        }
        // A client on a pipe may wait for this answer before it sends its next command, so it must
        // not sit in the stream's buffer.
        out.flush();
    }
    return 0;
}

Result<const Value*> Driver::Require(const Value& command, std::string_view field) {
    const Value* v = command.Find(field);
    if (v == nullptr) return Error{fmt::format("missing \"{}\"", field)};
    return v;
}

// A missing field and one of the wrong kind give the same error; callers with an optional field
// therefore test Find first.
Result<double> Driver::Number(const Value& command, std::string_view field) {
    const Value* v = command.Find(field);
    if (v == nullptr || !v->IsNumber()) return Error{fmt::format("\"{}\" must be a number", field)};
    return v->AsNumber();
}

Result<std::string> Driver::String(const Value& command, std::string_view field) {
    const Value* v = command.Find(field);
    if (v == nullptr || v->GetKind() != Value::Kind::String)
        return Error{fmt::format("\"{}\" must be a string", field)};
    return v->AsString();
}

namespace {

// "path" alone gives an object with a null component, "path" with "type" the component on that
// object, and "type" alone the first such component in the scene. "inactive" affects just the last
// form, and a value other than true counts as false.
Result<DriverTarget> BaseTarget(const Value& t, Scene& scene) {
    const bool inactive = t.Find("inactive") && t.Find("inactive")->GetKind() == Value::Kind::Bool &&
                          t.Find("inactive")->AsBool();
    const Value* path = t.Find("path");
    const Value* type = t.Find("type");
    if (type != nullptr && type->GetKind() != Value::Kind::String)
        return Error{"target \"type\" must be a string"};
    if (path != nullptr) {
        if (path->GetKind() != Value::Kind::String) return Error{"target \"path\" must be a string"};
        SceneObject* o = scene.Find(path->AsString());
        if (o == nullptr) return Error{fmt::format("no object at '{}'", path->AsString())};
        if (type == nullptr) return DriverTarget{o, nullptr};
        Component* c = o->GetByTypeName(type->AsString());
        if (c == nullptr) return Error{fmt::format("'{}' has no {}", path->AsString(), type->AsString())};
        return DriverTarget{o, c};
    }
    if (type != nullptr) {
        // Asking the registry first tells a misspelt type apart from a known type that has no
        // instance in the scene.
        if (Registry::Main().Find(type->AsString()) == nullptr)
            return Error{fmt::format("unknown type '{}'", type->AsString())};
        Component* c = scene.FindFirst(type->AsString(), inactive);
        if (c == nullptr)
            return Error{fmt::format("no {}{} in the scene", inactive ? "" : "active ", type->AsString())};
        return DriverTarget{c->Object(), c};
    }
    return Error{"a target needs \"path\" or \"type\""};
}

}  // namespace

// Finds the base target, then, if "field" is given, follows the reference held in that field of
// the base component. "index" picks one entry when the field is an array; without "field" it is
// ignored.
Result<DriverTarget> Driver::ResolveTarget(const Value& t) {
    Scene* scene = Engine::Main().CurrentScene();
    if (scene == nullptr) return Error{"no scene is loaded"};
    // A bare string is shorthand for a path: "A/B" becomes {"path":"A/B"}. The second call gets a
    // Map, so the recursion goes one level deep.
    if (t.GetKind() == Value::Kind::String) return ResolveTarget(Value(Value::Map{{"path", t}}));
    if (t.GetKind() != Value::Kind::Map)
        return Error{"a target is an object like {\"path\": ...} or {\"type\": ...}"};
    auto base = BaseTarget(t, *scene);
    if (!base) return base;
    const Value* field = t.Find("field");
    if (field == nullptr) return base;
    if (field->GetKind() != Value::Kind::String) return Error{"target \"field\" must be a string"};
    if (base.value().component == nullptr)
        return Error{"a target with \"field\" needs a component (add \"type\")"};
    auto v = Registry::Main().GetField(*base.value().component, field->AsString());
    if (!v) return Error{v.error()};
    Value ref = v.value();
    if (const Value* index = t.Find("index")) {
        if (ref.GetKind() != Value::Kind::Array || !index->IsNumber())
            return Error{
                fmt::format("field '{}' is not an array that \"index\" can pick from", field->AsString())};
        const double d = index->AsNumber();
        const size_t size = ref.AsArray().size();
        // Written as !(d >= 0) so that NaN fails as well. With 3 entries, 0, 1 and 2 pass, while
        // 3, -1 and 1.5 are refused; the cast to size_t below relies on this.
        if (!(d >= 0) || d != std::floor(d) || d >= static_cast<double>(size))
            return Error{fmt::format("index {} is outside '{}' ({} entries)", d, field->AsString(), size)};
        // NOTE: copy the element out before assigning: assigning a part of `ref` to `ref` itself
        // frees the array while the copy still reads from it.
        Value picked = ref.AsArray()[static_cast<size_t>(d)];
        ref = std::move(picked);
    }
    // Null references fall through to the error at the end, and so do plain values such as numbers
    // or an array given without "index".
    if (ref.GetKind() == Value::Kind::Object && ref.AsObject()) return DriverTarget{ref.AsObject(), nullptr};
    if (ref.GetKind() == Value::Kind::Component && ref.AsComponent())
        return DriverTarget{ref.AsComponent()->Object(), ref.AsComponent()};
    return Error{fmt::format("field '{}' refers to nothing", field->AsString())};
}

}  // namespace jw
