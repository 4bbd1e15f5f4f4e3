/*
 * Finds component types, their fields and operations, and static values by name, and applies them
 * to live components. NewType makes the entry that a type's registration then fills in, and Create
 * builds a component and ties it to that entry. GetField, SetField and Call start from the
 * component's type, search it and then its bases, and run the stored function on a pointer cast by
 * the type that declared the member. Failures in these three come back as an Error that names the
 * component's type and the member.
 */
#include "platform/scene/Registry.hpp"

#include <cassert>

namespace jw {

// The search starts at the most derived type, so a field declared again there hides the base's
// field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        for (const OperationInfo& o : t->operations)
            if (o.name == op) return &o;
    return nullptr;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // The recursion reaches the root type first, which puts inherited fields ahead of this type's
    // own.
    if (base != nullptr) out = base->AllFields();
    for (const FieldInfo& f : fields) out.push_back(&f);
    return out;
}

Registry& Registry::Main() {
    // Built on the first call, so code that registers types during static initialisation can use
    // it whatever order the files are initialised in.
    static Registry registry;
    return registry;
}

TypeInfo& Registry::NewType(std::string name, std::type_index type) {
    assert(!byName_.contains(name) && "a type registered twice");
    // Each TypeInfo has its own heap allocation, so its address stays the same as the maps grow.
    // The base and owner pointers, byType_ and a component's type_ all depend on that.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->cppType = type;
    TypeInfo* raw = info.get();
    byName_[std::move(name)] = std::move(info);
    byType_[type] = raw;
    return *raw;
}

void Registry::AddStatic(StaticInfo info) {
    // The key is a copy because the info itself is moved into the map. Adding a name again
    // replaces the earlier entry.
    std::string name = info.name;
    statics_[std::move(name)] = std::move(info);
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Matches the exact C++ type only; a derived type that was not registered does not find its base.
const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const StaticInfo* Registry::FindStatic(std::string_view name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::TypeNames() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : byName_)
        if (!info->isRecord) out.push_back(name);
    return out;
}

std::vector<std::string> Registry::StaticNames() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : statics_) out.push_back(name);
    return out;
}

std::unique_ptr<Component> Registry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    // Records and abstract bases have no create function, so they give null just as an unknown
    // name does.
    if (info == nullptr || !info->create) return nullptr;
    std::unique_ptr<Component> c = info->create();
    // Set after the constructor has run, so a component's constructor cannot count on type_.
    c->type_ = info;
    return c;
}

Value Registry::Describe(const TypeInfo& type) const {
    Value::Array fields;
    for (const FieldInfo* f : type.AllFields()) {
        Value::Map m{{"name", Value(f->name)}, {"kind", Value(f->kind)}};
        // Optional properties are added only when they are set: a missing "min" means there is no
        // lower bound, not a bound of 0.
        if (f->required) m.emplace_back("required", true);
        if (f->min) m.emplace_back("min", *f->min);
        if (f->max) m.emplace_back("max", *f->max);
        if (!f->doc.empty()) m.emplace_back("doc", f->doc);
        if (!f->names.empty()) {
            Value::Array names(f->names.begin(), f->names.end());
            m.emplace_back("names", std::move(names));
        }
        fields.emplace_back(std::move(m));
    }
    Value::Array operations;
    // Operations are listed from the derived type down to its bases, the reverse of the field
    // order. One named SetLevel that takes a number appears as "SetLevel(number)", one without an
    // argument as its bare name.
    for (const TypeInfo* t = &type; t != nullptr; t = t->base)
        for (const OperationInfo& o : t->operations)
            operations.emplace_back(o.arity == 0 ? o.name : fmt::format("{}({})", o.name, o.argKind));
    return Value::Map{{"type", Value(type.name)},
                      {"fields", Value(std::move(fields))},
                      {"operations", Value(std::move(operations))}};
}

Result<Value> Registry::GetField(const Component& c, std::string_view field) const {
    const TypeInfo* type = c.Type();
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (f == nullptr) return Error{fmt::format("{} has no field '{}'", c.TypeName(), field)};
    // The cast must be the declaring type's: under multiple inheritance a base can sit at another
    // address than the whole object. The const_cast is there because cast takes a mutable pointer;
    // get receives it as const again.
    return f->get(f->owner->cast(const_cast<Component*>(&c)));
}

Status Registry::SetField(Component& c, std::string_view field, const Value& v,
                          const ReadContext& ctx) const {
    const TypeInfo* type = c.Type();
    const FieldInfo* f = type ? type->FindField(field) : nullptr;
    if (f == nullptr) return Error{fmt::format("{} has no field '{}'", c.TypeName(), field)};
    // For a field given a Range, set checks the bounds before it writes, so a refused number
    // leaves the field as it was.
    if (Status s = f->set(f->owner->cast(&c), v, ctx); !s)
        return Error{fmt::format("{}.{}: {}", c.TypeName(), field, s.error())};
    return {};
}

Result<Value> Registry::Call(Component& c, std::string_view op, const Value& arg,
                             const ReadContext& ctx) const {
    const TypeInfo* type = c.Type();
    const OperationInfo* o = type ? type->FindOperation(op) : nullptr;
    if (o == nullptr) return Error{fmt::format("{} has no operation '{}'", c.TypeName(), op)};
    // A null Value stands for "no argument", so an operation that takes one cannot be called with
    // null.
    if (o->arity == 0 && !arg.IsNull())
        return Error{fmt::format("{}.{} takes no argument", c.TypeName(), op)};
    if (o->arity == 1 && arg.IsNull())
        return Error{fmt::format("{}.{} takes one argument ({})", c.TypeName(), op, o->argKind)};
    auto r = o->call(o->owner->cast(&c), arg, ctx);
    if (!r) return Error{fmt::format("{}.{}: {}", c.TypeName(), op, r.error())};
    return r;
}

}  // namespace jw
