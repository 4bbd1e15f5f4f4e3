/*
 * Builds a tree of scene objects from chained calls, either in a scene of its own or under an
 * object of a running one, and can write what was built back as JSON. Objects are made at once,
 * while field values are queued with the place they came from and set only at the end, when every
 * object a reference may name exists. Beside each object a record keeps what was explicitly
 * written, which is what ToJson reads. The first failure is kept and stops later additions; Build
 * or FinishInto reports it.
 */
#include "platform/scene/SceneBuilder.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/scene/JsonValue.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/detail/PrefabCache.hpp"
#include "platform/scene/detail/PrefabPlacer.hpp"

namespace jw {

struct SceneBuilder::FieldRecord {
    std::string field;
    Value value;
};

// One component as written. An empty `enabled` means it was never stated, so the output leaves it
// out.
struct SceneBuilder::PartRecord {
    std::string type;
    std::string pointer;
    std::optional<bool> enabled;
    std::vector<FieldRecord> fields;
};

// Keeps the path as given for writing it back, and the object it led to, from which references in
// the value are expressed.
struct SceneBuilder::OverrideRecord {
    std::string path, type, field;
    Value value;
    SceneObject* target;
};

// The optional members tell "not written" from "written with the default value"; only the latter
// reaches the file.
struct SceneBuilder::NodeRecord {
    SceneObject* object = nullptr;
    std::string file;  // where this node is written, for messages
    std::string pointer;
    std::string prefab;     // set on a prefab instance's root
    bool inPrefab = false;  // made from a prefab file: ToJson leaves it to that file
    bool nameSet = false;
    SceneObject* boundary = nullptr;  // the prefab instance this node's references must stay inside
    std::optional<bool> active;
    std::optional<Vec3> position, euler, scale;
    bool survive = false;
    std::vector<PartRecord> parts;
    std::vector<size_t> children;
    std::vector<OverrideRecord> overrides;
    size_t componentCount = 0;  // components and children written at this node's site so far
    size_t childCount = 0;
};

// A field value waiting for ApplyFields. File, holder and boundary are stored with it because the
// builder's current ones will have moved on by then.
struct SceneBuilder::Pending {
    Component* component;
    const FieldInfo* field;
    Value value;
    std::string file;
    std::string pointer;
    SceneObject* holder;    // paths start here
    SceneObject* boundary;  // and may not climb above this (null: the scene)
};

// The empty name and -1 stand only until Build calls Identify.
SceneBuilder::SceneBuilder(std::string file)
    : owned_(std::make_unique<Scene>("", -1)), file_(file), currentFile_(std::move(file)) {
    scene_ = owned_.get();
}

// owned_ stays null here, and that is how the other methods tell placing into an existing scene
// from building a new one.
SceneBuilder::SceneBuilder(std::string file, Scene& into)
    : scene_(&into), file_(file), currentFile_(std::move(file)) {}

SceneBuilder::~SceneBuilder() = default;

// Later problems are dropped, as they often follow from the first. A message reads like "file:
// /objects/0/name: expected a non-empty string".
void SceneBuilder::Fail(const std::string& pointer, const std::string& problem) {
    if (error_.empty())
        error_ = fmt::format("{}: {}: {}", currentFile_, pointer.empty() ? "/" : pointer, problem);
}

void SceneBuilder::FailText(std::string text) {
    if (error_.empty()) error_ = std::move(text);
}

PrefabCache& SceneBuilder::Prefabs() {
    if (!prefabs_) prefabs_ = std::make_shared<PrefabCache>();
    return *prefabs_;
}

void SceneBuilder::UsePrefabs(std::shared_ptr<PrefabCache> cache) {
    prefabs_ = std::move(cache);
}

// Each call needs a matching LeavePrefabFile, since the two stacks grow and shrink together. The
// null entry is filled by NewNode with the next object it makes.
void SceneBuilder::EnterPrefabFile(std::string file, std::string prefab) {
    prefabChain_.push_back(std::move(prefab));
    prefabRoots_.push_back(nullptr);  // the first object the file makes is the instance
    currentFile_ = std::move(file);
}

// Does not bring back the outer file name; Place saves and restores that.
void SceneBuilder::LeavePrefabFile() {
    prefabChain_.pop_back();
    prefabRoots_.pop_back();
}

SceneBuilder::Node SceneBuilder::NewNode(SceneObject* parent, std::string name, Site site) {
    if (Failed()) return Node(nullptr, 0);
    // Counts objects from prefabs as well, so a prefab that keeps placing others ends in an error
    // instead of growing without limit. Exactly kMaxObjects objects are still accepted.
    if (++objectCount_ > kMaxObjects) {
        Fail(site.pointer, fmt::format("the scene would hold more than {} objects (prefabs placing prefabs?)",
                                       kMaxObjects));
        return Node(nullptr, 0);
    }
    auto rec = std::make_unique<NodeRecord>();
    rec->object = scene_->CreateObject(std::move(name), parent);
    // A prefab placed into a running scene stays asleep until every field is set.
    if (!owned_ && nodes_.empty()) rec->object->SetActive(false);
    if (!prefabRoots_.empty() && prefabRoots_.back() == nullptr) prefabRoots_.back() = rec->object;
    // The innermost prefab being read sets the limit; outside any prefab there is none.
    rec->boundary = prefabRoots_.empty() ? nullptr : prefabRoots_.back();
    rec->inPrefab = !prefabChain_.empty();
    rec->file = std::move(site.file);
    rec->pointer = std::move(site.pointer);
    const size_t index = nodes_.size();
    // A parent this builder did not make, such as the object a prefab is placed under, has no
    // record, so the new node is then linked to neither a parent record nor roots_.
    if (auto it = byObject_.find(parent); parent != nullptr && it != byObject_.end())
        Rec(it->second).children.push_back(index);
    if (parent == nullptr) roots_.push_back(index);
    byObject_[rec->object] = index;
    nodes_.push_back(std::move(rec));
    return Node(this, index);
}

void SceneBuilder::SetPointer(Node node, std::string pointer) {
    if (node.Valid()) Rec(node.index_).pointer = std::move(pointer);
}

// Components and children are counted apart, and asking uses up the number. Under "/objects/0" the
// first two children get "/objects/0/children/0" and "/objects/0/children/1", while the first
// component gets "/objects/0/components/0".
std::string SceneBuilder::ChildPointer(NodeRecord& parent, bool component) {
    return component ? fmt::format("{}/components/{}", parent.pointer, parent.componentCount++)
                     : fmt::format("{}/children/{}", parent.pointer, parent.childCount++);
}

SceneBuilder::Node SceneBuilder::Root(std::string name) {
    return NewNode(nullptr, std::move(name), {currentFile_, fmt::format("/objects/{}", roots_.size())});
}

SceneBuilder::Node SceneBuilder::RootPrefab(std::string_view prefab) {
    return Place(nullptr, prefab, fmt::format("/objects/{}", roots_.size()));
}

SceneBuilder::Node SceneBuilder::Place(SceneObject* parent, std::string_view prefab,
                                       const std::string& pointer) {
    if (Failed()) return Node(nullptr, 0);
    // Reading the prefab changes currentFile_ through EnterPrefabFile, so the placing file's name
    // is kept to put back.
    const std::string outerFile = currentFile_;
    Node root = detail::PlacePrefab(*this, prefab, parent, pointer);
    currentFile_ = outerFile;
    if (!root.Valid() || Failed()) return Node(nullptr, 0);
    // From here on the instance is written where it was placed.
    NodeRecord& rec = Rec(root.index_);
    rec.prefab = std::string(prefab);
    // The prefab's own entry has been left by now, so an instance placed by the outermost file
    // gets false and is written by ToJson, while the nodes beneath it stay marked. An instance
    // nested in another prefab gets true.
    rec.inPrefab = !prefabChain_.empty();
    rec.boundary = prefabRoots_.empty() ? nullptr : prefabRoots_.back();
    rec.file = currentFile_;
    rec.pointer = pointer;
    // Components and children added to the instance from here on are numbered from 0 at the
    // placing site.
    rec.componentCount = 0;
    rec.childCount = 0;
    rec.parts.clear();  // the prefab's file holds its own components
    return root;
}

// Nodes.

SceneBuilder::Node SceneBuilder::Node::Child(std::string name) {
    if (!Valid() || builder_->Failed()) return Node(nullptr, 0);
    NodeRecord& rec = builder_->Rec(index_);
    std::string pointer = builder_->ChildPointer(rec, false);
    return builder_->NewNode(rec.object, std::move(name), {builder_->currentFile_, std::move(pointer)});
}

SceneBuilder::Node SceneBuilder::Node::Prefab(std::string_view prefab) {
    if (!Valid() || builder_->Failed()) return Node(nullptr, 0);
    NodeRecord& rec = builder_->Rec(index_);
    return builder_->Place(rec.object, prefab, builder_->ChildPointer(rec, false));
}

// A '/' is refused because paths use it as the separator. A bad name is still applied, but the
// recorded failure keeps the build from succeeding.
SceneBuilder::Node& SceneBuilder::Node::Name(std::string name) {
    if (!Valid()) return *this;
    NodeRecord& rec = builder_->Rec(index_);
    if (name.empty())
        builder_->Fail(rec.pointer + "/name", "expected a non-empty string");
    else if (name.find('/') != std::string::npos)
        builder_->Fail(rec.pointer + "/name", "a name cannot contain '/'");
    rec.object->Name(std::move(name));
    rec.nameSet = true;
    return *this;
}

SceneBuilder::Node& SceneBuilder::Node::Active(bool active) {
    if (!Valid()) return *this;
    NodeRecord& rec = builder_->Rec(index_);
    // Recorded even where it is not applied: the top object of a prefab placed into a running
    // scene must stay asleep, and FinishInto reads this value when it wakes it.
    rec.active = active;
    // The scene is not awake (or this object is held asleep): no hook runs yet.
    if (builder_->owned_ || index_ != 0) rec.object->SetActive(active);
    return *this;
}

SceneBuilder::Node& SceneBuilder::Node::Position(Vec3 p) {
    if (!Valid()) return *this;
    // Transform values take effect at once, unlike fields: they hold no references that might have
    // to wait for other objects.
    builder_->Rec(index_).position = p;
    Get()->GetTransform().LocalPosition(p);
    return *this;
}

SceneBuilder::Node& SceneBuilder::Node::Euler(Vec3 degrees) {
    if (!Valid()) return *this;
    builder_->Rec(index_).euler = degrees;
    Get()->GetTransform().LocalEuler(degrees);
    return *this;
}

SceneBuilder::Node& SceneBuilder::Node::Scale(Vec3 s) {
    if (!Valid()) return *this;
    builder_->Rec(index_).scale = s;
    Get()->GetTransform().LocalScale(s);
    return *this;
}

SceneBuilder::Node& SceneBuilder::Node::Survive() {
    if (!Valid()) return *this;
    NodeRecord& rec = builder_->Rec(index_);
    if (rec.object->Parent() != nullptr)
        builder_->Fail(rec.pointer + "/survive", "only root objects can survive loads");
    rec.survive = true;
    rec.object->SurviveLoads();
    return *this;
}

SceneBuilder::Part SceneBuilder::Node::Add(std::string_view type) {
    if (!Valid() || builder_->Failed()) return Part(nullptr, 0, 0, nullptr);
    NodeRecord& rec = builder_->Rec(index_);
    const std::string pointer = builder_->ChildPointer(rec, true);
    // Yields null for a name the registry does not know. The place was numbered before this, so
    // the error points at the right entry.
    std::unique_ptr<Component> c = Registry::Main().Create(type);
    if (!c) {
        builder_->Fail(pointer + "/type", fmt::format("unknown component type '{}'", type));
        return Part(nullptr, 0, 0, nullptr);
    }
    rec.parts.push_back(PartRecord{std::string(type), pointer, std::nullopt, {}});
    // The object takes ownership and the Part keeps a plain pointer. The record is referred to by
    // index, because adding further parts may move the vector's contents.
    return Part(builder_, index_, rec.parts.size() - 1, rec.object->Attach(std::move(c)));
}

SceneBuilder::Node& SceneBuilder::Node::Override(std::string_view path, std::string_view type,
                                                 std::string_view field, Value value) {
    if (!Valid() || builder_->Failed()) return *this;
    NodeRecord& rec = builder_->Rec(index_);
    const std::string at = fmt::format("{}/overrides/{}", rec.pointer, rec.overrides.size());
    // Only Place fills in `prefab`, so this holds for any node made by Root or Child.
    if (rec.prefab.empty()) {
        builder_->Fail(at, "overrides belong to prefab instances");
        return *this;
    }
    SceneObject* target = path.empty() ? rec.object : nullptr;
    // An empty path means the instance's root itself. Any path containing ".." is refused, which
    // keeps an override from climbing out of the instance.
    if (!path.empty() && path.find("..") == std::string_view::npos) target = rec.object->FindChild(path);
    if (target == nullptr) {
        builder_->Fail(at + "/path", fmt::format("the prefab has no object '{}'", path));
        return *this;
    }
    Component* c = target->GetByTypeName(type);
    if (c == nullptr) {
        builder_->Fail(at + "/type", fmt::format("'{}' has no {}", target->Path(), type));
        return *this;
    }
    const FieldInfo* f = c->Type()->FindField(field);
    if (f == nullptr) {
        builder_->Fail(at + "/field", fmt::format("{} has no field '{}'", c->TypeName(), field));
        return *this;
    }
    // The value is needed twice: this copy for writing the file, and the original, moved into the
    // queue below, for setting the field.
    rec.overrides.push_back(
        OverrideRecord{std::string(path), std::string(type), std::string(field), value, target});
    // Queued after the prefab's own values, so it is set after them. The boundary is that of the
    // placing file, not of the instance, so an override in a plain scene may name objects outside
    // the prefab.
    builder_->Queue(c, f, std::move(value), at + "/value", target);
    return *this;
}

// An invalid node gives a null value, so a chain that has already failed can go on without a
// check.
Value SceneBuilder::Node::Ref() const {
    return Valid() ? Value(Value::ObjectRef{Get()}) : Value();
}

SceneObject* SceneBuilder::Node::Get() const {
    return Valid() ? builder_->Rec(index_).object : nullptr;
}

// Parts.

SceneBuilder::Part& SceneBuilder::Part::Set(std::string_view field, Value value) {
    if (builder_ == nullptr || builder_->Failed()) return *this;
    NodeRecord& rec = builder_->Rec(node_);
    const std::string pointer = fmt::format("{}/{}", rec.parts[index_].pointer, field);
    // Looked up at once, so an unknown field is reported here, while a value of the wrong kind
    // shows only when ApplyFields sets it.
    const FieldInfo* f = component_->Type()->FindField(field);
    if (f == nullptr) {
        builder_->Fail(pointer, fmt::format("{} has no field '{}'", component_->TypeName(), field));
        return *this;
    }
    rec.parts[index_].fields.push_back(FieldRecord{std::string(field), value});
    builder_->Queue(component_, f, std::move(value), pointer, rec.object);
    return *this;
}

// Applied directly instead of queued, as no other object has to exist for it.
SceneBuilder::Part& SceneBuilder::Part::Enabled(bool enabled) {
    if (builder_ == nullptr) return *this;
    builder_->Rec(node_).parts[index_].enabled = enabled;
    component_->Enabled(enabled);
    return *this;
}

Value SceneBuilder::Part::Ref() const {
    return component_ ? Value(Value::ComponentRef{component_}) : Value();
}

// Both fields and overrides pass through here and count towards the same limit.
void SceneBuilder::Queue(Component* c, const FieldInfo* f, Value value, const std::string& pointer,
                         SceneObject* holder) {
    if (pending_.size() >= kMaxFieldValues) {
        Fail(pointer, fmt::format("the scene would set more than {} field values", kMaxFieldValues));
        return;
    }
    SceneObject* boundary = prefabRoots_.empty() ? nullptr : prefabRoots_.back();
    pending_.push_back(Pending{c, f, std::move(value), currentFile_, pointer, holder, boundary});
}

// Building.

namespace {

// Follows a reference from its holder; `problem` says why nothing was found when it is not a plain miss.
SceneObject* Walk(const Scene& scene, SceneObject* holder, std::string_view path, const SceneObject* boundary,
                  std::string& problem) {
    // Leaving the prefab is reported first. The hint about paths from the root is tried only
    // without a boundary, and only if the path does lead somewhere from there.
    bool leaves = false;
    SceneObject* found = holder->FindRelative(path, boundary, &leaves);
    if (leaves)
        problem =
            "leaves its prefab: a prefab names only objects inside itself (set it from the placing scene "
            "with an override)";
    // A path written from the scene's root, as older files did: say how to write it.
    else if (found == nullptr && boundary == nullptr)
        if (const SceneObject* fromRoot = scene.Find(path))
            problem = fmt::format(
                "reference '{}' resolves to nothing: references are relative to their holder; from '{}' "
                "write '{}'",
                path, holder->Path(), holder->RelativePath(fromRoot));
    return found;
}

// Null, "" and [] count as unset. A 0 or false does not, so a required number set to 0 passes.
bool IsEmpty(const Value& v) {
    return v.IsNull() || (v.GetKind() == Value::Kind::String && v.AsString().empty()) ||
           (v.GetKind() == Value::Kind::Array && v.AsArray().empty());
}

void Subtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (const auto& child : o->Children()) Subtree(child.get(), out);
}

}  // namespace

// Sets the values in the order they were queued and stops at the first that fails; those before it
// stay set. Since all objects exist by now, a reference may name one that was added after its
// holder.
Status SceneBuilder::ApplyFields() {
    for (const Pending& p : pending_) {
        std::string problem;
        ReadContext ctx;
        ctx.resolveObject = [&](std::string_view path) {
            return Walk(*scene_, p.holder, path, p.boundary, problem);
        };
        // A field may be declared by a base type, so the component is first cast to the type that
        // owns the field.
        if (Status s = p.field->set(p.field->owner->cast(p.component), p.value, ctx); !s) {
            // What Walk found out about a reference says more than the setter's own error, so it
            // is preferred when there is one.
            const std::string& why = problem.empty() ? s.error() : problem;
            return Error{fmt::format("{}: {}: {} (held by {} on '{}')", p.file, p.pointer, why,
                                     p.component->TypeName(), p.holder->Path())};
        }
    }
    return {};
}

// Reads the values back from the components, not from the queue, so a non-empty default or an
// override satisfies a required field as well.
Status SceneBuilder::CheckRequired(const std::vector<SceneObject*>& objects) const {
    for (SceneObject* o : objects)
        for (const auto& c : o->Components())
            for (const FieldInfo* f : c->Type()->AllFields())
                if (f->required && IsEmpty(f->get(f->owner->cast(c.get()))))
                    return Error{fmt::format("{}: {}: {}.{} must be set by the scene", file_, o->Path(),
                                             c->TypeName(), f->name)};
    return {};
}

// Fields come before the check for required ones, which would otherwise see only defaults. On
// failure the scene stays with the builder and is freed along with it.
Result<std::unique_ptr<Scene>> SceneBuilder::Build(std::string sceneName, int buildIndex) {
    if (!owned_) return Error{fmt::format("{}: this builder places into a scene; use FinishInto", file_)};
    if (Failed()) return Error{error_};
    if (Status s = ApplyFields(); !s) return Error{s.error()};
    if (Status s = CheckRequired(owned_->OrderedObjects()); !s) return Error{s.error()};
    owned_->Identify(std::move(sceneName), buildIndex);
    // The scene shares the cache, so the prefab files read here outlive the builder.
    owned_->KeepPrefabs(prefabs_);
    scene_ = nullptr;
    return std::move(owned_);
}

Result<SceneObject*> SceneBuilder::FinishInto(SceneObject* parent) {
    SceneObject* top = nodes_.empty() ? nullptr : Rec(0).object;
    // Values are applied only if building went well; otherwise the stored error is carried on to
    // the cleanup below.
    Status s = Failed() ? Status(Error{error_}) : ApplyFields();
    std::vector<SceneObject*> made;
    // Limits the check to what this builder placed, leaving the rest of the running scene alone.
    if (top != nullptr) Subtree(top, made);
    if (s) s = CheckRequired(made);
    if (!s) {
        if (top != nullptr) top->Destroy();  // asleep all along: no hook has run
        return Error{s.error()};
    }
    (void)parent;
    // The last step, so hooks that run on waking find every field set. Without a call to Active
    // the object wakes; after Active(false) it stays inactive.
    top->SetActive(Rec(0).active.value_or(true));
    return top;
}

// Writing the file.

namespace {

using Ordered = nlohmann::ordered_json;

// Objects one key a line, arrays of plain values on one line: short enough to read and diff.
void Print(const Ordered& j, int indent, std::string& out) {
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    // True when nothing inside is an array or object. It looks at an object's values in the same
    // way as at an array's elements.
    const auto flat = [](const Ordered& a) {
        for (const auto& e : a)
            if (e.is_structured()) return false;
        return true;
    };
    if (j.is_object() && !j.empty()) {
        // A short object of plain values reads best on one line: {"type": "Light", "intensity": 1.0}.
        bool plain = true;
        // Allows values one level deep: {"a": [1, 2]} qualifies, {"a": [[1], [2]]} does not.
        for (const auto& [key, value] : j.items()) plain = plain && (!value.is_structured() || flat(value));
        if (plain) {
            std::string line = "{";
            for (const auto& [key, value] : j.items()) {
                line += (line.size() > 1 ? ", " : "") + Ordered(key).dump() + ": ";
                Print(value, indent + 1, line);
            }
            // The line is built first and then measured with its indent. At indent 3 the padding
            // is 6, so up to 93 characters fit before the closing brace; a longer one is dropped
            // and written one key a line below.
            if (line.size() + pad.size() < 100) {
                out += line + "}";
                return;
            }
        }
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, value] : j.items()) {
            out += pad + "  " + Ordered(key).dump() + ": ";
            Print(value, indent + 1, out);
            out += ++i < j.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (j.is_array() && !j.empty() && !flat(j)) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            out += pad + "  ";
            Print(j[i], indent + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else {
        if (!j.is_array()) {
            // With `replace`, text that is not valid UTF-8 gets replacement characters, where the
            // default handler would throw.
            out += j.dump(-1, ' ', false, Ordered::error_handler_t::replace);
            return;
        }
        // [1, 2, 3] rather than dump()'s [1,2,3], to read like the hand-written files.
        out += "[";
        for (size_t i = 0; i < j.size(); ++i)
            out += (i ? ", " : "") + j[i].dump(-1, ' ', false, Ordered::error_handler_t::replace);
        out += "]";
    }
}

// Reads three floats in a row from the first, so the components of Vec3 must lie next to each
// other in memory.
Ordered Vector(Vec3 v) {
    return Ordered(ValueToJson(codec::Floats(&v[0], 3)));
}

}  // namespace

// `target` must point to an Ordered, whose keys keep the order in which they are added here. Calls
// itself for the children.
void SceneBuilder::WriteNode(const NodeRecord& n, void* target) const {
    Ordered& out = *static_cast<Ordered*>(target);
    if (!n.prefab.empty()) out["prefab"] = n.prefab;
    // An instance shows its name only if the placing site set one; otherwise the name comes from
    // the prefab's file.
    if (n.prefab.empty() || n.nameSet) out["name"] = n.object->Name();
    if (n.active) out["active"] = *n.active;
    if (n.position) out["position"] = Vector(*n.position);
    if (n.euler) out["euler"] = Vector(*n.euler);
    if (n.scale) out["scale"] = Vector(*n.scale);
    if (n.survive) out["survive"] = true;
    if (!n.parts.empty()) {
        Ordered& list = out["components"] = Ordered::array();
        for (const PartRecord& p : n.parts) {
            Ordered c;
            c["type"] = p.type;
            if (p.enabled) c["enabled"] = *p.enabled;
            // References are written relative to this object, just as they are resolved when read.
            // A field set twice appears once, with the later value.
            for (const FieldRecord& f : p.fields) c[f.field] = Ordered(ValueToJson(f.value, n.object));
            list.push_back(std::move(c));
        }
    }
    Ordered children = Ordered::array();
    for (size_t index : n.children) {
        if (Rec(index).inPrefab) continue;  // the prefab's file holds it
        Ordered child;
        WriteNode(Rec(index), &child);
        children.push_back(std::move(child));
    }
    if (!children.empty()) out["children"] = std::move(children);
    if (!n.overrides.empty()) {
        Ordered& list = out["overrides"] = Ordered::array();
        for (const OverrideRecord& o : n.overrides) {
            Ordered e;
            if (!o.path.empty()) e["path"] = o.path;
            e["type"] = o.type;
            e["field"] = o.field;
            // Relative to the overridden object, not to the instance's root, matching the holder
            // given to Queue.
            e["value"] = Ordered(ValueToJson(o.value, o.target));
            list.push_back(std::move(e));
        }
    }
}

// Names and references are read from the live objects, so the scene must still exist when this is
// called, even after Build has handed it over.
std::string SceneBuilder::ToJson() const {
    Ordered doc;
    doc["objects"] = Ordered::array();
    for (size_t index : roots_) {
        if (Rec(index).inPrefab) continue;
        Ordered object;
        WriteNode(Rec(index), &object);
        doc["objects"].push_back(std::move(object));
    }
    std::string out;
    Print(doc, 0, out);
    return out + "\n";
}

}  // namespace jw
