#include "platform/scene/SceneFile.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/base/AssetPaths.hpp"
#include "platform/scene/JsonValue.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

using nlohmann::json;

namespace {

// Counts nesting while the text is parsed, so a hostile file cannot build a 100 000-deep tree.
struct DepthLimiter : nlohmann::json_sax<json> {
    int depth = 0;
    bool tooDeep = false;
    bool Push() {
        if (++depth > SceneFile::kMaxDepth) tooDeep = true;
        return !tooDeep;
    }
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Push(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth, true; }
    bool start_array(std::size_t) override { return Push(); }
    bool end_array() override { return --depth, true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

Result<json> ParseText(std::string_view text) {
    if (text.size() > SceneFile::kMaxFileBytes)
        return Error{fmt::format("/: the file is larger than {} bytes", SceneFile::kMaxFileBytes)};
    DepthLimiter limiter;
    json::sax_parse(text, &limiter, nlohmann::detail::input_format_t::json, false);
    if (limiter.tooDeep) return Error{fmt::format("/: nesting deeper than {} levels", SceneFile::kMaxDepth)};
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        return Error{"/: malformed JSON: " + what};
    }
}

Result<json> ReadJsonFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return Error{"/: cannot be read: " + ec.message()};
    if (size > SceneFile::kMaxFileBytes)
        return Error{fmt::format("/: the file is larger than {} bytes", SceneFile::kMaxFileBytes)};
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in && !in.eof()) return Error{"/: cannot be read"};
    return ParseText(buffer.str());
}

// A field value waiting for every object to exist, so references can resolve.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string file;
    std::string pointer;
    SceneObject* prefabRoot;  // where "./" paths start; null outside prefabs
};

class Builder {
  public:
    Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

    Status BuildRoots(const json& doc);
    Status ApplyFields();
    Status CheckRequired();

  private:
    Status Fail(const std::string& pointer, const std::string& problem) const {
        return Error{fmt::format("{}: {}: {}", currentFile_, pointer.empty() ? "/" : pointer, problem)};
    }
    Status BuildObject(const json& desc, const std::string& pointer, SceneObject* parent,
                       SceneObject* prefabRoot);
    Status BuildPrefab(const json& desc, const std::string& pointer, SceneObject* parent,
                       SceneObject* prefabRoot);
    Status ApplyObjectKeys(const json& desc, const std::string& pointer, SceneObject* object, bool prefab);
    Status BuildComponents(const json& list, const std::string& pointer, SceneObject* object,
                           SceneObject* prefabRoot);
    Status BuildChildren(const json& list, const std::string& pointer, SceneObject* object,
                         SceneObject* prefabRoot);
    Status QueueOverrides(const json& list, const std::string& pointer, SceneObject* root);

    Scene& scene_;
    std::string file_;
    std::string currentFile_ = file_;
    std::vector<std::string> prefabStack_;
    std::vector<std::unique_ptr<json>> prefabDocs_;  // keep prefab JSON alive for pending fields
    std::vector<PendingField> pending_;
};

const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"name",    "active",     "position", "euler",  "scale",
                                               "survive", "components", "children", "prefab", "overrides"};
    return keys;
}

Status ReadVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return Error{"expected 3 numbers"};
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return Error{fmt::format("[{}]: expected a number", i)};
        const double d = v[i].get<double>();
        if (!std::isfinite(d)) return Error{fmt::format("[{}]: the number is not finite", i)};
        out[i] = static_cast<float>(d);
    }
    return {};
}

Status Builder::BuildRoots(const json& doc) {
    if (!doc.is_object()) return Fail("", "expected a JSON object with \"objects\"");
    for (const auto& [key, value] : doc.items())
        if (key != "objects" && key != "name") return Fail("/" + key, "unknown key");
    if (!doc.contains("objects") || !doc["objects"].is_array())
        return Fail("/objects", "expected an array of objects");
    const json& objects = doc["objects"];
    if (objects.size() > SceneFile::kMaxArray) return Fail("/objects", "too many objects");
    for (size_t i = 0; i < objects.size(); ++i)
        if (Status s = BuildObject(objects[i], fmt::format("/objects/{}", i), nullptr, nullptr); !s) return s;
    return {};
}

Status Builder::ApplyObjectKeys(const json& desc, const std::string& pointer, SceneObject* object,
                                bool prefab) {
    for (const auto& [key, value] : desc.items())
        if (!ObjectKeys().contains(key)) return Fail(pointer + "/" + key, "unknown key");
    if (desc.contains("name")) {
        if (!desc["name"].is_string() || desc["name"].get<std::string>().empty())
            return Fail(pointer + "/name", "expected a non-empty string");
        const std::string name = desc["name"].get<std::string>();
        if (name.find('/') != std::string::npos) return Fail(pointer + "/name", "a name cannot contain '/'");
        object->Name(name);
    } else if (!prefab) {
        return Fail(pointer, "an object needs a \"name\"");
    }
    if (desc.contains("active")) {
        if (!desc["active"].is_boolean()) return Fail(pointer + "/active", "expected a boolean");
        object->SetActive(desc["active"].get<bool>());  // the scene is not awake: no hooks yet
    }
    Transform& t = object->GetTransform();
    Vec3 v;
    if (desc.contains("position")) {
        if (Status s = ReadVec3(desc["position"], v); !s) return Fail(pointer + "/position", s.error());
        t.LocalPosition(v);
    }
    if (desc.contains("euler")) {
        if (Status s = ReadVec3(desc["euler"], v); !s) return Fail(pointer + "/euler", s.error());
        t.LocalEuler(v);
    }
    if (desc.contains("scale")) {
        if (Status s = ReadVec3(desc["scale"], v); !s) return Fail(pointer + "/scale", s.error());
        t.LocalScale(v);
    }
    if (desc.contains("survive")) {
        if (!desc["survive"].is_boolean()) return Fail(pointer + "/survive", "expected a boolean");
        if (desc["survive"].get<bool>()) {
            if (object->Parent() != nullptr)
                return Fail(pointer + "/survive", "only root objects can survive loads");
            object->SurviveLoads();
        }
    }
    return {};
}

Status Builder::BuildObject(const json& desc, const std::string& pointer, SceneObject* parent,
                            SceneObject* prefabRoot) {
    if (!desc.is_object()) return Fail(pointer, "expected an object");
    if (desc.contains("prefab")) return BuildPrefab(desc, pointer, parent, prefabRoot);
    if (desc.contains("overrides"))
        return Fail(pointer + "/overrides", "overrides belong to prefab instances");
    SceneObject* object = scene_.CreateObject("", parent);
    if (Status s = ApplyObjectKeys(desc, pointer, object, false); !s) return s;
    if (desc.contains("components"))
        if (Status s = BuildComponents(desc["components"], pointer + "/components", object, prefabRoot); !s)
            return s;
    if (desc.contains("children"))
        if (Status s = BuildChildren(desc["children"], pointer + "/children", object, prefabRoot); !s)
            return s;
    return {};
}

Status Builder::BuildChildren(const json& list, const std::string& pointer, SceneObject* object,
                              SceneObject* prefabRoot) {
    if (!list.is_array()) return Fail(pointer, "expected an array of objects");
    if (list.size() > SceneFile::kMaxArray) return Fail(pointer, "too many children");
    for (size_t i = 0; i < list.size(); ++i)
        if (Status s = BuildObject(list[i], fmt::format("{}/{}", pointer, i), object, prefabRoot); !s)
            return s;
    return {};
}

Status Builder::BuildPrefab(const json& desc, const std::string& pointer, SceneObject* parent,
                            SceneObject* /*outerPrefab*/) {
    if (!desc["prefab"].is_string()) return Fail(pointer + "/prefab", "expected a prefab name");
    const std::string name = desc["prefab"].get<std::string>();
    const std::string asset = "prefabs/" + name + ".json";
    if (Status s = AssetPaths::CheckName(name); !s || name.find('/') != std::string::npos)
        return Fail(pointer + "/prefab", s ? fmt::format("'{}' is not a prefab name", name) : s.error());
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
        std::string chain;
        for (const auto& p : prefabStack_) chain += p + " -> ";
        return Fail(pointer + "/prefab", fmt::format("prefab cycle: {}{}", chain, name));
    }
    auto path = AssetPaths::Resolve(asset);
    if (!path) return Fail(pointer + "/prefab", path.error());
    auto doc = ReadJsonFile(path.value());
    if (!doc) return Error{fmt::format("{}: {}", path.value().string(), doc.error())};
    prefabDocs_.push_back(std::make_unique<json>(std::move(doc.value())));
    const json& prefab = *prefabDocs_.back();
    if (prefab.is_object() && prefab.contains("prefab") && !prefab["prefab"].is_string())
        return Error{fmt::format("{}: /prefab: expected a prefab name", path.value().string())};

    // Build the prefab's own tree, reading its file for messages, then the instance's overrides.
    prefabStack_.push_back(name);
    const std::string outerFile = currentFile_;
    currentFile_ = path.value().string();
    const size_t before = parent ? parent->ChildCount() : scene_.Roots().size();
    Status built = BuildObject(prefab, "", parent, nullptr);
    currentFile_ = outerFile;
    prefabStack_.pop_back();
    if (!built) return built;
    SceneObject* root = parent ? parent->Child(before) : scene_.Roots()[before].get();
    // "./" inside the prefab's fields means this instance.
    for (PendingField& f : pending_)
        if (f.prefabRoot == nullptr && f.file == path.value().string()) f.prefabRoot = root;
    json instanceKeys = desc;
    instanceKeys.erase("prefab");
    instanceKeys.erase("overrides");
    instanceKeys.erase("children");
    instanceKeys.erase("components");
    if (Status s = ApplyObjectKeys(instanceKeys, pointer, root, true); !s) return s;
    if (desc.contains("components"))
        if (Status s = BuildComponents(desc["components"], pointer + "/components", root, root); !s) return s;
    if (desc.contains("children"))
        if (Status s = BuildChildren(desc["children"], pointer + "/children", root, root); !s) return s;
    if (desc.contains("overrides"))
        if (Status s = QueueOverrides(desc["overrides"], pointer + "/overrides", root); !s) return s;
    return {};
}

Status Builder::BuildComponents(const json& list, const std::string& pointer, SceneObject* object,
                                SceneObject* prefabRoot) {
    if (!list.is_array()) return Fail(pointer, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = fmt::format("{}/{}", pointer, i);
        const json& desc = list[i];
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
            return Fail(at, "expected a component with a \"type\"");
        const std::string type = desc["type"].get<std::string>();
        std::unique_ptr<Component> c = Registry::Main().Create(type);
        if (!c) return Fail(at + "/type", fmt::format("unknown component type '{}'", type));
        Component* raw = object->Attach(std::move(c));
        for (const auto& [key, value] : desc.items()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return Fail(at + "/enabled", "expected a boolean");
                raw->Enabled(value.get<bool>());
                continue;
            }
            const FieldInfo* f = raw->Type()->FindField(key);
            if (f == nullptr) return Fail(at + "/" + key, fmt::format("{} has no field '{}'", type, key));
            pending_.push_back({raw, f, &value, currentFile_, at + "/" + key, prefabRoot});
        }
    }
    return {};
}

Status Builder::QueueOverrides(const json& list, const std::string& pointer, SceneObject* root) {
    if (!list.is_array()) return Fail(pointer, "expected an array of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = fmt::format("{}/{}", pointer, i);
        const json& o = list[i];
        if (!o.is_object() || !o.contains("type") || !o.contains("field") || !o.contains("value") ||
            !o["type"].is_string() || !o["field"].is_string())
            return Fail(at, "expected {\"path\", \"type\", \"field\", \"value\"}");
        const std::string path = o.value("path", std::string());
        SceneObject* target = path.empty() ? root : root->FindChild(path);
        if (target == nullptr) return Fail(at + "/path", fmt::format("the prefab has no object '{}'", path));
        Component* c = target->GetByTypeName(o["type"].get<std::string>());
        if (c == nullptr)
            return Fail(at + "/type",
                        fmt::format("'{}' has no {}", target->Path(), o["type"].get<std::string>()));
        const FieldInfo* f = c->Type()->FindField(o["field"].get<std::string>());
        if (f == nullptr)
            return Fail(at + "/field",
                        fmt::format("{} has no field '{}'", c->TypeName(), o["field"].get<std::string>()));
        pending_.push_back({c, f, &o["value"], currentFile_, at + "/value", root});
    }
    return {};
}

Status Builder::ApplyFields() {
    for (const PendingField& p : pending_) {
        auto value = JsonToValue(*p.value, SceneFile::kMaxArray);
        if (!value) return Error{fmt::format("{}: {}{}", p.file, p.pointer, value.error())};
        ReadContext ctx;
        SceneObject* prefabRoot = p.prefabRoot;
        ctx.resolveObject = [this, prefabRoot](std::string_view path) -> SceneObject* {
            if (path.starts_with("./")) return prefabRoot ? prefabRoot->FindChild(path.substr(2)) : nullptr;
            if (path == ".") return prefabRoot;
            return scene_.Find(path);
        };
        if (Status s = p.field->set(p.field->owner->cast(p.component), value.value(), ctx); !s)
            return Error{fmt::format("{}: {}: {}", p.file, p.pointer, s.error())};
    }
    return {};
}

Status Builder::CheckRequired() {
    for (SceneObject* o : scene_.OrderedObjects())
        for (const auto& c : o->Components())
            for (const FieldInfo* f : c->Type()->AllFields()) {
                if (!f->required) continue;
                const Value v = f->get(f->owner->cast(c.get()));
                const bool empty = v.IsNull() ||
                                   (v.GetKind() == Value::Kind::String && v.AsString().empty()) ||
                                   (v.GetKind() == Value::Kind::Array && v.AsArray().empty());
                if (empty)
                    return Error{fmt::format("{}: {}: {}.{} must be set by the scene", file_, o->Path(),
                                             c->TypeName(), f->name)};
            }
    return {};
}

}  // namespace

Result<std::unique_ptr<Scene>> SceneFile::Parse(std::string_view text, const std::string& file,
                                                std::string name, int buildIndex) {
    auto doc = ParseText(text);
    if (!doc) return Error{fmt::format("{}: {}", file, doc.error())};
    auto scene = std::make_unique<Scene>(std::move(name), buildIndex);
    Builder builder(*scene, file);
    if (Status s = builder.BuildRoots(doc.value()); !s) return Error{s.error()};
    if (Status s = builder.ApplyFields(); !s) return Error{s.error()};
    if (Status s = builder.CheckRequired(); !s) return Error{s.error()};
    return scene;
}

Result<std::unique_ptr<Scene>> SceneFile::Load(const std::filesystem::path& file, std::string name,
                                               int buildIndex) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Error{fmt::format("{}: /: the file does not exist", file.string())};
    std::ifstream in(file, std::ios::binary);
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes)
        return Error{fmt::format("{}: /: the file is larger than {} bytes", file.string(), kMaxFileBytes)};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), file.string(), std::move(name), buildIndex);
}

}  // namespace jw
