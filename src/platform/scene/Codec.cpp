/*
 * Holds the shared, non-template half of turning Values into C++ data and back, which the codec
 * templates call. Failures travel up as text, and callers that step into an array or record put
 * the index or key in front, so the message reads as a path to the bad value. Object references go
 * through the callback in ReadContext, while type names come from Registry where it knows the
 * type.
 */
#include "platform/scene/Codec.hpp"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/scene/Registry.hpp"

namespace jw {
namespace codec {

Status Mismatch(const char* expected, const Value& got) {
    return Error{fmt::format("expected {}, got {}", expected, got.KindName())};
}

Status ReadNumber(const Value& v, double& out) {
    if (!v.IsNumber()) return Mismatch("a number", v);
    const double d = v.AsNumber();
    // NaN has to stop here: the callers' later size checks compare with '>', which is false for
    // NaN and would let it through.
    if (!std::isfinite(d)) return Error{"the number is not finite"};
    out = d;
    return {};
}

// `out` needs room for `count` floats. Elements before a bad one are already written when this
// fails.
Status ReadFloats(const Value& v, float* out, int count, const char* what) {
    if (v.GetKind() != Value::Kind::Array || static_cast<int>(v.AsArray().size()) != count)
        return Error{fmt::format("expected {} of {} values, got {}", what, count,
                                 v.GetKind() == Value::Kind::Array
                                     ? fmt::format("{} values", v.AsArray().size())
                                     : std::string(v.KindName()))};
    for (int i = 0; i < count; ++i) {
        double d = 0;
        if (Status s = ReadNumber(v.AsArray()[i], d); !s) return Error{fmt::format("[{}]: {}", i, s.error())};
        // Checked before the cast, since converting a double beyond float's range is undefined.
        // 1e39 is refused; 0.1 is merely rounded.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            return Error{fmt::format("[{}]: {} does not fit a 32-bit number", i, d)};
        out[i] = static_cast<float>(d);
    }
    return {};
}

Status ReadEnum(const Value& v, int& out, const char* const* names, size_t count) {
    std::string all;
    for (size_t i = 0; i < count; ++i) all += fmt::format("{}\"{}\"", i == 0 ? "" : ", ", names[i]);
    if (v.GetKind() == Value::Kind::String) {
        for (size_t i = 0; i < count; ++i)
            if (v.AsString() == names[i]) {
                out = static_cast<int>(i);
                return {};
            }
        return Error{fmt::format("unknown name \"{}\" (one of {})", v.AsString(), all)};
    }
    int raw = 0;
    // Going through the int codec lets 1.0 read as 1. With three names, 2 selects the last and 3
    // is refused below.
    if (Status s = Codec<int>::Read(v, raw, ReadContext{}); !s)
        return Error{fmt::format("expected a name (one of {}), got {}", all, v.KindName())};
    if (raw < 0 || static_cast<size_t>(raw) >= count)
        return Error{fmt::format("{} is not a value from 0 to {} (one of {})", raw, count - 1, all)};
    out = raw;
    return {};
}

// Recurses into arrays: [[0.5], [2]] against 0 to 1 fails with "[1]: [0]: 2 is outside the allowed
// 0 to 1". Values that are neither numbers nor arrays pass, as their type is not judged here.
Status CheckRange(const Value& v, double min, double max) {
    if (v.GetKind() == Value::Kind::Array) {
        for (size_t i = 0; i < v.AsArray().size(); ++i)
            if (Status s = CheckRange(v.AsArray()[i], min, max); !s)
                return Error{fmt::format("[{}]: {}", i, s.error())};
        return {};
    }
    // Written as a negated "inside" test so that NaN is refused too.
    if (v.IsNumber() && !(v.AsNumber() >= min && v.AsNumber() <= max))
        return Error{fmt::format("{} is outside the allowed {} to {}", v.AsNumber(), min, max)};
    return {};
}

Value Floats(const float* values, int count) {
    Value::Array a;
    for (int i = 0; i < count; ++i) a.emplace_back(values[i]);
    return a;
}

// Success with a null pointer means "no object"; a path that finds nothing is an error instead. A
// component stands for the object it belongs to.
Result<SceneObject*> ReadObject(const Value& v, const ReadContext& ctx) {
    switch (v.GetKind()) {
        case Value::Kind::Null:
            return static_cast<SceneObject*>(nullptr);
        case Value::Kind::Object:
            return v.AsObject();
        case Value::Kind::Component:
            return v.AsComponent() ? v.AsComponent()->Object() : static_cast<SceneObject*>(nullptr);
        case Value::Kind::String: {
            // Calling an empty std::function would throw, so a context without a resolver becomes
            // an ordinary error.
            if (!ctx.resolveObject) return Error{"references by path are not available here"};
            SceneObject* o = ctx.resolveObject(v.AsString());
            if (o == nullptr) return Error{fmt::format("reference '{}' resolves to nothing", v.AsString())};
            return o;
        }
        default:
            return Error{fmt::format("expected an object path or null, got {}", v.KindName())};
    }
}

std::string TypeNameOf(const std::type_info& type) {
    if (const TypeInfo* info = Registry::Main().Find(std::type_index(type))) return info->name;
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keeps what follows the last "::", so jw::Texture becomes Texture.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

// `target` must point to an object of the type `info` describes, because the setters receive it
// untyped. Fields the map omits keep their values, and those set before a failure stay set.
// Unknown keys are errors, which catches misspelt field names.
Status ReadRecord(const TypeInfo* info, void* target, const Value& v, const ReadContext& ctx) {
    if (info == nullptr) return Error{"record type is not registered"};
    if (v.GetKind() != Value::Kind::Map) return Mismatch("an object of fields", v);
    for (const auto& [key, value] : v.AsMap()) {
        const FieldInfo* f = info->FindField(key);
        if (f == nullptr) return Error{fmt::format("{} has no field '{}'", info->name, key)};
        if (Status s = f->set(target, value, ctx); !s) return Error{fmt::format("{}: {}", key, s.error())};
    }
    return {};
}

// An unregistered type gives an empty map here, whereas ReadRecord reports it as an error.
Value WriteRecord(const TypeInfo* info, const void* target) {
    Value::Map m;
    if (info == nullptr) return m;
    for (const FieldInfo* f : info->AllFields()) m.emplace_back(f->name, f->get(target));
    return m;
}

}  // namespace codec

Status Codec<Color>::Read(const Value& v, Color& out, const ReadContext&) {
    if (v.GetKind() != Value::Kind::Array || (v.AsArray().size() != 3 && v.AsArray().size() != 4))
        return codec::Mismatch("a colour of 3 or 4 numbers", v);
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red. The local array keeps `out` unchanged
    // if a channel fails.
    float c[4] = {0, 0, 0, 1};
    if (Status s = codec::ReadFloats(v, c, static_cast<int>(v.AsArray().size()), "a colour"); !s) return s;
    out = {c[0], c[1], c[2], c[3]};
    return {};
}

// Writes four numbers even when the colour was read from three.
Value Codec<Color>::Write(const Color& c) {
    const float f[4] = {c.r, c.g, c.b, c.a};
    return codec::Floats(f, 4);
}

}  // namespace jw
