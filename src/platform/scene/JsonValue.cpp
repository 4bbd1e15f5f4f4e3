/*
 * Converts between JSON and Value by recursion over arrays and maps. Reading can fail, and each
 * level puts its own index or key in front of the error from below, so the caller gets the full
 * path to the bad element. Writing has no error result: references turn into paths, and those that
 * lead nowhere become null.
 */
#include "platform/scene/JsonValue.hpp"

#include <fmt/format.h>

#include <cmath>

#include "platform/scene/Component.hpp"
#include "platform/scene/SceneObject.hpp"

namespace jw {

Result<Value> JsonToValue(const nlohmann::json& j, size_t maxArray) {
    using T = nlohmann::json::value_t;
    switch (j.type()) {
        case T::null:
            return Value();
        case T::boolean:
            return Value(j.get<bool>());
        case T::number_integer:
            return Value(j.get<int64_t>());
        case T::number_unsigned: {
            const uint64_t u = j.get<uint64_t>();
            // Value stores signed 64-bit integers: 9223372036854775807 still fits, and one more
            // would turn negative in the cast.
            if (u > static_cast<uint64_t>(INT64_MAX)) return Error{": integer is out of range"};
            return Value(static_cast<int64_t>(u));
        }
        case T::number_float: {
            const double d = j.get<double>();
            if (!std::isfinite(d)) return Error{": the number is not finite"};
            return Value(d);
        }
        case T::string:
            return Value(j.get<std::string>());
        case T::array: {
            // The limit holds for each array by itself, nested ones included, and is checked
            // before any memory is reserved. Objects have no such limit.
            if (j.size() > maxArray)
                return Error{fmt::format(": an array of {} elements is longer than the limit of {}", j.size(),
                                         maxArray)};
            Value::Array a;
            a.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                auto v = JsonToValue(j[i], maxArray);
                if (!v) return Error{fmt::format("/{}{}", i, v.error())};
                a.push_back(std::move(v.value()));
            }
            return Value(std::move(a));
        }
        case T::object: {
            Value::Map m;
            for (const auto& [key, item] : j.items()) {
                auto v = JsonToValue(item, maxArray);
                // An error ": the number is not finite" at index 2 of the array under "a" comes up
                // as "/2: ..." and leaves here as "/a/2: ...".
                if (!v) return Error{fmt::format("/{}{}", key, v.error())};
                m.emplace_back(key, std::move(v.value()));
            }
            return Value(std::move(m));
        }
        default:
            return Error{": unsupported JSON value"};
    }
}

nlohmann::json ValueToJson(const Value& v, const SceneObject* holder) {
    switch (v.GetKind()) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Bool:
            return v.AsBool();
        case Value::Kind::Int:
            return v.AsInt();
        case Value::Kind::Float: {
            // 32-bit fields come back as the float's shortest form, not as a long double tail.
            const double d = v.AsNumber();
            const float f = static_cast<float>(d);
            // A float 0.1 widened to double is 0.10000000149011612; it survives the round trip, so
            // it is printed as "0.1" and read back as the double 0.1. A double that no float can
            // hold exactly is returned unchanged.
            if (static_cast<double>(f) == d) return std::stod(fmt::format("{}", f));
            return d;
        }
        case Value::Kind::String:
            return v.AsString();
        case Value::Kind::Array: {
            nlohmann::json a = nlohmann::json::array();
            for (const Value& item : v.AsArray()) a.push_back(ValueToJson(item, holder));
            return a;
        }
        case Value::Kind::Map: {
            nlohmann::json o = nlohmann::json::object();
            for (const auto& [key, item] : v.AsMap()) o[key] = ValueToJson(item, holder);
            return o;
        }
        case Value::Kind::Object:
            // A null reference fails this test even with a holder and becomes JSON null below.
            if (v.AsObject() && holder) return holder->RelativePath(v.AsObject());
            return v.AsObject() ? nlohmann::json(v.AsObject()->Path()) : nlohmann::json();
        case Value::Kind::Component: {
            const Component* c = v.AsComponent();
            // A component without an object has no path to write, so it becomes null too.
            if (c == nullptr || c->Object() == nullptr) return nullptr;
            if (holder) return holder->RelativePath(c->Object());
            return {{"path", c->Object()->Path()}, {"type", c->TypeName()}};
        }
    }
    return nullptr;
}

}  // namespace jw
