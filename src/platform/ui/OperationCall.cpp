/*
 * Reads, writes and runs component operations wired as data. Read splits the map with ReadKeys,
 * checks the operation and its argument against the registry in FindOperation, then resolves the
 * target and checks that it holds the component, stopping at the first problem. Invoke looks the
 * component and operation up by name again at each call, and logs a failure instead of returning
 * it.
 */
#include "platform/ui/OperationCall.hpp"

#include <fmt/format.h>

#include "platform/log/Log.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

namespace {

// Both are views into the text given to SplitCall, so that text must outlive them.
struct CallName {
    std::string_view type;
    std::string_view operation;
};

// Takes exactly one dot with text on both sides: "Door.Open" passes, while "Door", ".Open",
// "Door." and "A.B.C" are refused.
Result<CallName> SplitCall(std::string_view call) {
    const size_t dot = call.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == call.size() ||
        call.find('.', dot + 1) != std::string_view::npos)
        return Error{fmt::format("call '{}' is not written \"Type.Operation\"", call)};
    return CallName{call.substr(0, dot), call.substr(dot + 1)};
}

Result<const OperationInfo*> FindOperation(std::string_view call, const Value& arg) {
    auto name = SplitCall(call);
    if (!name) return Error{name.error()};
    const TypeInfo* type = Registry::Main().Find(name->type);
    // The registry also holds record types, which are not components and so count as not found.
    if (type == nullptr || type->isRecord)
        return Error{fmt::format("call '{}': no component type is named '{}'", call, name->type)};
    const OperationInfo* op = type->FindOperation(name->operation);
    if (op == nullptr)
        return Error{fmt::format("call '{}': {} has no operation '{}'", call, type->name, name->operation)};
    // Null stands for no argument, so an explicit null "arg" is the same as leaving the key out.
    if (op->arity == 0 && !arg.IsNull()) return Error{fmt::format("call '{}' takes no \"arg\"", call)};
    if (op->arity == 1 && arg.IsNull())
        return Error{fmt::format("call '{}' needs an \"arg\" ({})", call, op->argKind)};
    return op;
}

// `target` is handed back as a pointer into `v`, unresolved, since resolving it needs the read
// context. An unknown key is an error, so a misspelt "arg" is reported by its own name.
Status ReadKeys(const Value& v, OperationCall& out, const Value*& target) {
    for (const auto& [key, value] : v.AsMap()) {
        if (key == "target") {
            target = &value;
        } else if (key == "call") {
            if (value.GetKind() != Value::Kind::String)
                return Error{"call: expected a string \"Type.Operation\""};
            out.call = value.AsString();
        } else if (key == "arg") {
            out.arg = value;
        } else {
            return Error{fmt::format("an operation call has no key '{}' (keys: target, call, arg)", key)};
        }
    }
    if (out.call.empty()) return Error{"an operation call needs a \"call\": \"Type.Operation\""};
    if (target == nullptr) return Error{fmt::format("call '{}' needs a \"target\" object", out.call)};
    return {};
}

}  // namespace

Status Codec<OperationCall>::Read(const Value& v, OperationCall& out, const ReadContext& ctx) {
    if (v.GetKind() != Value::Kind::Map)
        return codec::Mismatch("an object {\"target\", \"call\", \"arg\"}", v);
    // Filled apart and moved to `out` at the end, so a failed read leaves `out` as it was.
    OperationCall result;
    const Value* targetValue = nullptr;
    if (Status s = ReadKeys(v, result, targetValue); !s) return s;
    auto op = FindOperation(result.call, result.arg);
    if (!op) return Error{op.error()};
    auto target = codec::ReadObject(*targetValue, ctx);
    if (!target) return Error{fmt::format("target: {}", target.error())};
    // Reading the object can succeed and still yield null, which is refused here before the target
    // is used.
    if (target.value() == nullptr)
        return Error{fmt::format("call '{}' needs a \"target\" object", result.call)};
    // Needs no check, as FindOperation has already split the same text. The view points into
    // result.call, so it must be used before result is moved from.
    const std::string_view wanted = SplitCall(result.call)->type;
    if (target.value()->GetByTypeName(wanted) == nullptr)
        return Error{
            fmt::format("target: '{}' has no {} for call '{}'", target.value()->Path(), wanted, result.call)};
    result.target = Ref<SceneObject>(target.value());
    out = std::move(result);
    return {};
}

Value Codec<OperationCall>::Write(const OperationCall& c) {
    Value::Map m;
    m.emplace_back("target", c.target ? Value(Value::ObjectRef{c.target.Get()}) : Value());
    m.emplace_back("call", c.call);
    // Left out when null, which Read takes the same way.
    if (!c.arg.IsNull()) m.emplace_back("arg", c.arg);
    return m;
}

void OperationCall::Invoke(const Component& owner, std::string_view listener) const {
    const std::string where = fmt::format("{} '{}' {}", owner.TypeName(), owner.Object()->Path(), listener);
    // The target can be destroyed after the scene was read, so the reference is asked again at
    // each call.
    SceneObject* object = target.Get();
    if (object == nullptr) {
        Log::Error(fmt::format("{}: the target of '{}' is gone; the call is skipped", where, call), &owner);
        return;
    }
    // `call` is a public field that code can set without Read, so the split may fail here and is
    // checked.
    auto name = SplitCall(call);
    Component* component = name ? object->GetByTypeName(name->type) : nullptr;
    if (component == nullptr) {
        Log::Error(fmt::format("{}: '{}' has no component for '{}'; the call is skipped", where,
                               object->Path(), call),
                   &owner);
        return;
    }
    ReadContext ctx;
    // Object paths in the argument are looked up in the target's scene, not the owner's; a target
    // with no scene resolves them to null.
    ctx.resolveObject = [scene = object->GetScene()](std::string_view path) -> SceneObject* {
        return scene ? scene->Find(path) : nullptr;
    };
    auto result = Registry::Main().Call(*component, name->operation, arg, ctx);
    if (!result) Log::Error(fmt::format("{}: '{}' failed: {}", where, call, result.error()), &owner);
}

}  // namespace jw
