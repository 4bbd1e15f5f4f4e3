// Codecs turn a field's C++ value into a Value and back. One specialisation per kind of field: numbers,
// strings, vectors, colours, enums, arrays, records, references to objects and components. Asset
// types add theirs beside their class (Texture.hpp, Mesh.hpp, ...).
#pragma once

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Handle.hpp"
#include "platform/base/Result.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Value.hpp"

namespace jw {

// What a codec may need while reading: how to find an object by its path in the scene being loaded.
struct ReadContext {
    std::function<SceneObject*(std::string_view path)> resolveObject;
};

template <typename T, typename Enable = void>
struct Codec;  // undefined: a field of an unsupported type fails to compile at its registration

namespace codec {
Status Mismatch(const char* expected, const Value& got);
Status ReadNumber(const Value& v, double& out);
Status ReadFloats(const Value& v, float* out, int count, const char* what);
Value Floats(const float* values, int count);
// Numbers in `v` (or in its array) outside [min, max] are refused.
Status CheckRange(const Value& v, double min, double max);
Result<SceneObject*> ReadObject(const Value& v, const ReadContext& ctx);
std::string TypeNameOf(const std::type_info& type);
}  // namespace codec

template <>
struct Codec<bool> {
    static constexpr const char* kName = "boolean";
    static Status Read(const Value& v, bool& out, const ReadContext&) {
        if (v.GetKind() != Value::Kind::Bool) return codec::Mismatch(kName, v);
        out = v.AsBool();
        return {};
    }
    static Value Write(bool b) { return b; }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = "integer";
    static Status Read(const Value& v, T& out, const ReadContext&) {
        if (v.GetKind() != Value::Kind::Int) {
            // 3.0 is fine for an int field; 3.5 is not.
            double d = 0;
            if (!codec::ReadNumber(v, d).ok() || d != std::floor(d)) return codec::Mismatch(kName, v);
            if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
                d > static_cast<double>(std::numeric_limits<T>::max()))
                return Error{fmt::format("integer {} is out of range", d)};
            out = static_cast<T>(d);
            return {};
        }
        const int64_t i = v.AsInt();
        if (std::cmp_less(i, std::numeric_limits<T>::min()) ||
            std::cmp_greater(i, std::numeric_limits<T>::max()))
            return Error{fmt::format("integer {} is out of range", i)};
        out = static_cast<T>(i);
        return {};
    }
    static Value Write(T i) { return static_cast<int64_t>(i); }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kName = "number";
    static Status Read(const Value& v, T& out, const ReadContext&) {
        double d = 0;
        if (Status s = codec::ReadNumber(v, d); !s) return s;
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return Error{fmt::format("{} does not fit a {}-bit number", d, sizeof(T) * 8)};
        out = static_cast<T>(d);
        return {};
    }
    static Value Write(T f) { return static_cast<double>(f); }
};

// An enumeration a scene file writes by name declares its names in order beside it:
//   template <> struct EnumNames<FillMethod> {
//       static constexpr std::array<const char*, 3> kNames = {"Horizontal", "Vertical", "Radial360"};
//   };
// Scene files then write "Vertical"; the number 1 still reads, for values saved as numbers.
template <typename E>
struct EnumNames;

namespace codec {
Status ReadEnum(const Value& v, int& out, const char* const* names, size_t count);
}  // namespace codec

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr bool kNamed = requires { EnumNames<T>::kNames; };
    static constexpr const char* kName = kNamed ? "name" : "integer";
    static Status Read(const Value& v, T& out, const ReadContext& ctx) {
        if constexpr (kNamed) {
            int raw = 0;
            if (Status s = codec::ReadEnum(v, raw, EnumNames<T>::kNames.data(), EnumNames<T>::kNames.size());
                !s)
                return s;
            out = static_cast<T>(raw);
        } else {
            std::underlying_type_t<T> raw{};
            if (Status s = Codec<std::underlying_type_t<T>>::Read(v, raw, ctx); !s) return s;
            out = static_cast<T>(raw);
        }
        return {};
    }
    static Value Write(T e) {
        if constexpr (kNamed) {
            const auto i = static_cast<size_t>(e);
            if (i < EnumNames<T>::kNames.size()) return EnumNames<T>::kNames[i];
        }
        return static_cast<int64_t>(e);
    }
    // The names a scene may write, for the driver's help.
    static std::vector<std::string> Names() {
        if constexpr (kNamed) return {EnumNames<T>::kNames.begin(), EnumNames<T>::kNames.end()};
        return {};
    }
};

template <>
struct Codec<std::string> {
    static constexpr const char* kName = "string";
    static Status Read(const Value& v, std::string& out, const ReadContext&) {
        if (v.GetKind() != Value::Kind::String) return codec::Mismatch(kName, v);
        out = v.AsString();
        return {};
    }
    static Value Write(const std::string& s) { return s; }
};

template <int N, typename V>
struct VectorCodec {
    static Status Read(const Value& v, V& out, const ReadContext&) {
        return codec::ReadFloats(v, &out[0], N, "an array of numbers");
    }
    static Value Write(const V& vec) { return codec::Floats(&vec[0], N); }
};
template <>
struct Codec<Vec2> : VectorCodec<2, Vec2> {
    static constexpr const char* kName = "2 numbers";
};
template <>
struct Codec<Vec3> : VectorCodec<3, Vec3> {
    static constexpr const char* kName = "3 numbers";
};
template <>
struct Codec<Vec4> : VectorCodec<4, Vec4> {
    static constexpr const char* kName = "4 numbers";
};

// Colours: [r, g, b] or [r, g, b, a], 0..1.
template <>
struct Codec<Color> {
    static constexpr const char* kName = "colour";
    static Status Read(const Value& v, Color& out, const ReadContext&);
    static Value Write(const Color& c);
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> {
    static constexpr const char* kName = "3 angles";
    static Status Read(const Value& v, Quat& out, const ReadContext& ctx) {
        Vec3 e;
        if (Status s = Codec<Vec3>::Read(v, e, ctx); !s) return s;
        out = math::Euler(e);
        return {};
    }
    static Value Write(const Quat& q) {
        Vec3 e = math::ToEuler(q);
        return codec::Floats(&e[0], 3);
    }
};

template <typename T>
struct Codec<std::vector<T>> {
    static constexpr const char* kName = "array";
    static Status Read(const Value& v, std::vector<T>& out, const ReadContext& ctx) {
        if (v.GetKind() != Value::Kind::Array) return codec::Mismatch(kName, v);
        std::vector<T> result(v.AsArray().size());
        for (size_t i = 0; i < result.size(); ++i) {
            if (Status s = Codec<T>::Read(v.AsArray()[i], result[i], ctx); !s)
                return Error{fmt::format("[{}]: {}", i, s.error())};
        }
        out = std::move(result);
        return {};
    }
    static Value Write(const std::vector<T>& vec) {
        Value::Array a;
        a.reserve(vec.size());
        for (const T& t : vec) a.push_back(Codec<T>::Write(t));
        return a;
    }
};

// References: written as the object's path; null or absent for none.
template <>
struct Codec<Ref<SceneObject>> {
    static constexpr const char* kName = "object reference";
    static Status Read(const Value& v, Ref<SceneObject>& out, const ReadContext& ctx) {
        auto r = codec::ReadObject(v, ctx);
        if (!r) return Error{r.error()};
        out = Ref<SceneObject>(r.value());
        return {};
    }
    static Value Write(const Ref<SceneObject>& r) { return r ? Value(Value::ObjectRef{r.Get()}) : Value(); }
};

template <typename T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* kName = "component reference";
    static Status Read(const Value& v, Ref<T>& out, const ReadContext& ctx) {
        if (v.GetKind() == Value::Kind::Component) {
            T* t = dynamic_cast<T*>(v.AsComponent());
            if (v.AsComponent() != nullptr && t == nullptr)
                return Error{fmt::format("the component is not a {}", codec::TypeNameOf(typeid(T)))};
            out = Ref<T>(t);
            return {};
        }
        auto r = codec::ReadObject(v, ctx);
        if (!r) return Error{r.error()};
        if (r.value() == nullptr) {
            out = Ref<T>();
            return {};
        }
        T* t = r.value()->template Get<T>();
        if (t == nullptr)
            return Error{fmt::format("'{}' has no {}", r.value()->Path(), codec::TypeNameOf(typeid(T)))};
        out = Ref<T>(t);
        return {};
    }
    static Value Write(const Ref<T>& r) {
        return r ? Value(Value::ComponentRef{static_cast<Component*>(r.Get())}) : Value();
    }
};

}  // namespace jw
