// Value: what a registered field or operation argument holds when it crosses from data to code — scene
// files, delayed calls by name and the automation driver all speak it. References are carried as
// resolved pointers or, before resolving, as path strings.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace jw {

class SceneObject;
class Component;

class Value {
  public:
    using Array = std::vector<Value>;
    using Map = std::vector<std::pair<std::string, Value>>;  // keeps the order it was written in
    struct ObjectRef {
        SceneObject* object = nullptr;
        bool operator==(const ObjectRef&) const = default;
    };
    struct ComponentRef {
        Component* component = nullptr;
        bool operator==(const ComponentRef&) const = default;
    };

    enum class Kind { Null, Bool, Int, Float, String, Array, Map, Object, Component };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<int64_t>(i)) {}
    Value(int64_t i) : v_(i) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Map m) : v_(std::move(m)) {}
    Value(ObjectRef r) : v_(r) {}
    Value(ComponentRef r) : v_(r) {}

    Kind GetKind() const { return static_cast<Kind>(v_.index()); }
    static const char* KindName(Kind kind);
    const char* KindName() const { return KindName(GetKind()); }

    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsNumber() const { return GetKind() == Kind::Int || GetKind() == Kind::Float; }
    bool AsBool() const { return std::get<bool>(v_); }
    int64_t AsInt() const { return std::get<int64_t>(v_); }
    // Ints read as numbers too.
    double AsNumber() const {
        return GetKind() == Kind::Int ? static_cast<double>(AsInt()) : std::get<double>(v_);
    }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    const Array& AsArray() const { return std::get<Array>(v_); }
    const Map& AsMap() const { return std::get<Map>(v_); }
    const Value* Find(std::string_view key) const;
    SceneObject* AsObject() const { return std::get<ObjectRef>(v_).object; }
    Component* AsComponent() const { return std::get<ComponentRef>(v_).component; }

    bool operator==(const Value& other) const;

  private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Map, ObjectRef, ComponentRef> v_;
};

}  // namespace jw
