// The registry: every component type's name, fields and operations, by name. Scene files, delayed calls
// by name, button wiring and the automation driver all go through it: one table per type, no second
// copy. A component type writes its name once, as `static constexpr const char* kTypeName`, registers
// with one line, Registry::Main().Add<WasherGun>(), and describes itself (fields, operations, static
// values) in a static Describe(TypeBuilder<WasherGun>&).
#pragma once

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Codec.hpp"

namespace jw {

struct TypeInfo;

struct FieldInfo {
    std::string name;
    std::string kind;  // for messages and the driver's help: "number", "object reference", ...
    bool required = false;
    // What the driver's help shows: a one-line doc, the range a number must lie in (checked at every
    // write: scene files, overrides, the driver), and the names an enumeration takes.
    std::string doc;
    std::optional<double> min, max;
    std::vector<std::string> names;
    const TypeInfo* owner = nullptr;
    std::function<Status(void* target, const Value&, const ReadContext&)> set;
    std::function<Value(const void* target)> get;
};

struct OperationInfo {
    std::string name;
    int arity = 0;  // 0 or 1
    std::string argKind;
    const TypeInfo* owner = nullptr;
    std::function<Result<Value>(void* target, const Value& arg, const ReadContext&)> call;
};

// A static value that one component writes and others poll, reachable by "Class.field".
struct StaticInfo {
    std::string name;
    std::function<Value()> get;
    std::function<Status(const Value&)> set;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    const TypeInfo* base = nullptr;
    bool isRecord = false;
    std::function<std::unique_ptr<Component>()> create;  // null for records and abstract bases
    // From a Component* of this type (or a derived one) to the pointer this type's fields expect.
    std::function<void*(Component*)> cast;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // The type's static values, by their own names; the registry lists them as "Type.name".
    std::vector<StaticInfo> statics;

    const FieldInfo* FindField(std::string_view field) const;  // searches the bases too
    const OperationInfo* FindOperation(std::string_view op) const;
    bool IsA(std::string_view typeName) const;
    // Fields of the bases first, then this type's own.
    std::vector<const FieldInfo*> AllFields() const;
};

template <typename T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field stored in a data member.
    template <typename V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec<V>::kName;
        f.owner = &info_;
        if constexpr (requires { Codec<V>::Names(); }) f.names = Codec<V>::Names();
        f.set = [member](void* t, const Value& v, const ReadContext& ctx) {
            return Codec<V>::Read(v, static_cast<T*>(t)->*member, ctx);
        };
        f.get = [member](const void* t) { return Codec<V>::Write(static_cast<const T*>(t)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A property with a getter and a setter.
    template <typename V, typename Get, typename Set>
    TypeBuilder& Property(std::string name, Get getter, Set setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec<V>::kName;
        f.owner = &info_;
        if constexpr (requires { Codec<V>::Names(); }) f.names = Codec<V>::Names();
        f.set = [setter](void* t, const Value& v, const ReadContext& ctx) -> Status {
            V value{};
            if (Status s = Codec<V>::Read(v, value, ctx); !s) return s;
            setter(*static_cast<T*>(t), std::move(value));
            return {};
        };
        f.get = [getter](const void* t) { return Codec<V>::Write(getter(*static_cast<const T*>(t))); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A static value of the type ("newPercentageHasBeenCleaned"), listed as "Type.name" for the
    // driver's static command.
    template <typename V>
    TypeBuilder& Static(std::string name, V* variable) {
        info_.statics.push_back(
            StaticInfo{std::move(name), [variable] { return Codec<V>::Write(*variable); },
                       [variable](const Value& v) { return Codec<V>::Read(v, *variable, ReadContext{}); }});
        return *this;
    }

    // Marks the last field as one the scene must set: a scene that leaves it empty is refused.
    TypeBuilder& Required() {
        info_.fields.back().required = true;
        return *this;
    }
    // Bounds the last field: a number (each element of a vector) outside [min, max] is refused,
    // naming the bounds.
    TypeBuilder& Range(double min, double max) {
        FieldInfo& f = info_.fields.back();
        f.min = min;
        f.max = max;
        f.set = [inner = std::move(f.set), min, max](void* t, const Value& v,
                                                     const ReadContext& ctx) -> Status {
            if (Status s = codec::CheckRange(v, min, max); !s) return s;
            return inner(t, v, ctx);
        };
        return *this;
    }
    // A one-line description of the last field, for the driver's help.
    TypeBuilder& Doc(std::string text) {
        info_.fields.back().doc = std::move(text);
        return *this;
    }

    template <typename R>
    TypeBuilder& Operation(std::string name, R (T::*fn)()) {
        return AddOperation<R>(std::move(name), 0, "", [fn](T& t, const Value&, const ReadContext&) {
            return Invoke<R>([&] { return (t.*fn)(); });
        });
    }
    template <typename R, typename A>
    TypeBuilder& Operation(std::string name, R (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return AddOperation<R>(std::move(name), 1, Codec<Arg>::kName,
                               [fn](T& t, const Value& v, const ReadContext& ctx) -> Result<Value> {
                                   Arg arg{};
                                   if (Status s = Codec<Arg>::Read(v, arg, ctx); !s) return Error{s.error()};
                                   return Invoke<R>([&] { return (t.*fn)(arg); });
                               });
    }
    template <typename R>
    TypeBuilder& Operation(std::string name, R (T::*fn)() const) {
        return AddOperation<R>(std::move(name), 0, "", [fn](T& t, const Value&, const ReadContext&) {
            return Invoke<R>([&] { return (t.*fn)(); });
        });
    }

  private:
    template <typename R, typename F>
    static Result<Value> Invoke(F&& f) {
        if constexpr (std::is_void_v<R>) {
            f();
            return Value();
        } else {
            return Codec<std::remove_cvref_t<R>>::Write(f());
        }
    }
    template <typename R, typename F>
    TypeBuilder& AddOperation(std::string name, int arity, std::string argKind, F body) {
        OperationInfo op;
        op.name = std::move(name);
        op.arity = arity;
        op.argKind = std::move(argKind);
        op.owner = &info_;
        op.call = [body](void* t, const Value& v, const ReadContext& ctx) {
            return body(*static_cast<T*>(t), v, ctx);
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

    TypeInfo& info_;
};

class Registry {
  public:
    static Registry& Main();

    // Registers a component type; T::Describe(TypeBuilder<T>&) adds its fields and operations.
    // `Base` (optional) is a registered base type whose fields and operations T shares.
    template <typename T, typename Base = void>
    const TypeInfo& Add(std::string name);
    // The same under the name the class writes once, as `static constexpr const char* kTypeName`.
    // NOTE: a derived class that declares none would take its base's, and the registry refuses the
    // second type of one name.
    template <typename T, typename Base = void>
    const TypeInfo& Add() {
        return Add<T, Base>(std::string(T::kTypeName));
    }
    // Registers a plain record type (fields only), used as a field inside components.
    template <typename T>
    const TypeInfo& AddRecord(std::string name);
    // Registers a static value.
    template <typename V>
    void AddStatic(std::string name, V* variable);
    void AddStatic(StaticInfo info);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    const StaticInfo* FindStatic(std::string_view name) const;
    std::vector<std::string> TypeNames() const;
    std::vector<std::string> StaticNames() const;

    std::unique_ptr<Component> Create(std::string_view name) const;
    // A type's fields (kind, required, range, doc, names) and operations, for the driver's help.
    Value Describe(const TypeInfo& type) const;

    // Field and operation access on a live component, with messages that name the type and member.
    Result<Value> GetField(const Component& c, std::string_view field) const;
    Status SetField(Component& c, std::string_view field, const Value& v, const ReadContext& ctx = {}) const;
    Result<Value> Call(Component& c, std::string_view op, const Value& arg = {},
                       const ReadContext& ctx = {}) const;

  private:
    TypeInfo& NewType(std::string name, std::type_index type);

    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::string, StaticInfo, std::less<>> statics_;
};

template <typename T, typename Base>
const TypeInfo& Registry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    TypeInfo& info = NewType(std::move(name), typeid(T));
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info.base = Find(typeid(Base));
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.cast = [](Component* c) -> void* { return static_cast<void*>(static_cast<T*>(c)); };
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
        TypeBuilder<T> builder(info);
        T::Describe(builder);
    }
    for (const StaticInfo& s : info.statics) AddStatic(StaticInfo{info.name + "." + s.name, s.get, s.set});
    return info;
}

template <typename T>
const TypeInfo& Registry::AddRecord(std::string name) {
    TypeInfo& info = NewType(std::move(name), typeid(T));
    info.isRecord = true;
    TypeBuilder<T> builder(info);
    T::Describe(builder);
    return info;
}

template <typename V>
void Registry::AddStatic(std::string name, V* variable) {
    AddStatic(StaticInfo{std::move(name), [variable] { return Codec<V>::Write(*variable); },
                         [variable](const Value& v) { return Codec<V>::Read(v, *variable, ReadContext{}); }});
}

// Records registered with AddRecord read and write as a map of their fields.
namespace codec {
Status ReadRecord(const TypeInfo* info, void* target, const Value& v, const ReadContext& ctx);
Value WriteRecord(const TypeInfo* info, const void* target);
}  // namespace codec

template <typename T>
concept RecordType = std::is_class_v<T> && !std::is_base_of_v<Component, T> && requires(TypeBuilder<T> & b) {
    T::Describe(b);
};

template <RecordType T>
struct Codec<T> {
    static constexpr const char* kName = "record";
    static Status Read(const Value& v, T& out, const ReadContext& ctx) {
        return codec::ReadRecord(Registry::Main().Find(typeid(T)), &out, v, ctx);
    }
    static Value Write(const T& r) { return codec::WriteRecord(Registry::Main().Find(typeid(T)), &r); }
};

}  // namespace jw
