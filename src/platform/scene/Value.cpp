/*
 * Names the kinds of a Value, looks up map entries by key and compares values, with integers and
 * floats treated as one number type.
 */
#include "platform/scene/Value.hpp"

namespace jw {

const char* Value::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "boolean";
        case Kind::Int:
            return "integer";
        case Kind::Float:
            return "number";
        case Kind::String:
            return "string";
        case Kind::Array:
            return "array";
        case Kind::Map:
            return "object";
        case Kind::Object:
            return "object reference";
        case Kind::Component:
            return "component reference";
    }
    return "?";
}

const Value* Value::Find(std::string_view key) const {
    if (GetKind() != Kind::Map) return nullptr;
    // Searched in stored order, so the first of two equal keys wins.
    for (const auto& [k, v] : AsMap())
        if (k == key) return &v;
    return nullptr;
}

bool Value::operator==(const Value& other) const {
    // Tested before the kinds are compared, so integer 2 equals float 2.0.
    if (IsNumber() && other.IsNumber()) return AsNumber() == other.AsNumber();
    if (v_.index() != other.v_.index()) return false;
    switch (GetKind()) {
        case Kind::Object:
            return AsObject() == other.AsObject();
        case Kind::Component:
            return AsComponent() == other.AsComponent();
        default:
            // Arrays and maps compare their elements through this operator again, and entry order
            // counts in maps too.
            return v_ == other.v_;
    }
}

}  // namespace jw
