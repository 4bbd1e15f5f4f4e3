/*
 * Turns scene and prefab JSON into objects by driving a SceneBuilder. Text passes a size check, a
 * nesting check and a full parse; JsonFront then walks the tree and turns its values into builder
 * calls, carrying the JSON pointer of the place being read. PlacePrefab starts a new JsonFront on
 * the prefab's own file with the same builder, so nested prefabs are plain recursion. Problems
 * found during the walk are kept in the builder, the loops stop once it has failed, and Build() or
 * FinishInto() returns the error at the end.
 */
#include "platform/scene/SceneFile.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/base/AssetPaths.hpp"
#include "platform/base/FileRead.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/JsonValue.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/detail/PrefabCache.hpp"
#include "platform/scene/detail/PrefabPlacer.hpp"

namespace jw {

using nlohmann::json;

namespace {

// Counts nesting while the text is parsed, so a hostile file cannot build a 100 000-deep tree.
struct DepthLimiter : nlohmann::json_sax<json> {
    int depth = 0;
    bool tooDeep = false;
    bool Push() {
        // Returning false from a SAX callback stops the scan at once, so the rest of the text is
        // not walked. 128 open arrays or objects still pass; opening the 129th sets the flag.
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
    // Ends the scan without keeping the message: ParseText parses malformed text a second time and
    // takes the wording from that exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

// Two passes: the first only counts depth and stores nothing, and the tree is built in the second,
// once its depth is known to be within the limit.
Result<json> ParseText(std::string_view text) {
    // Parse() hands its text straight in, without the file reader's limit, so the size is checked
    // here too.
    if (text.size() > SceneFile::kMaxFileBytes)
        return Error{fmt::format("/: the file is larger than {} bytes", SceneFile::kMaxFileBytes)};
    DepthLimiter limiter;
    json::sax_parse(text, &limiter, nlohmann::detail::input_format_t::json, false);
    // The scan's own result is ignored because false can mean too deep or malformed. The flag
    // settles the first case; the second falls through to json::parse. The scan is also not strict
    // about text after the first value, which json::parse refuses.
    if (limiter.tooDeep) return Error{fmt::format("/: nesting deeper than {} levels", SceneFile::kMaxDepth)};
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // The library's messages open with a tag in square brackets; cutting after the first "] "
        // leaves only the readable part.
        if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
        return Error{"/: malformed JSON: " + what};
    }
}

// Errors are "/: problem", for the caller to put the file's name in front; the file reader's own
// error leads with the path, which the caller already gives.
Result<json> ReadJsonFile(const std::filesystem::path& path) {
    auto text = ReadFileText(path, SceneFile::kMaxFileBytes);
    if (!text) {
        std::string problem = text.error();
        if (const std::string lead = path.string() + ": "; problem.starts_with(lead))
            problem.erase(0, lead.size());
        return Error{"/: " + problem};
    }
    return ParseText(text.value());
}

// One list serves plain objects and prefab instances. Object() turns away "overrides" on a plain
// object before Keys() looks here.
const std::set<std::string>& ObjectKeys() {
    static const std::set<std::string> keys = {"name",    "active",     "position", "euler",  "scale",
                                               "survive", "components", "children", "prefab", "overrides"};
    return keys;
}

// On an error `out` may already hold the first one or two numbers, so use it only after success.
// Errors about one element start with its index, such as "[1]: expected a number".
Status ReadVec3(const json& v, Vec3& out) {
    if (!v.is_array() || v.size() != 3) return Error{"expected 3 numbers"};
    for (int i = 0; i < 3; ++i) {
        if (!v[i].is_number()) return Error{fmt::format("[{}]: expected a number", i)};
        const double d = v[i].get<double>();
        if (!std::isfinite(d)) return Error{fmt::format("[{}]: the number is not finite", i)};
        // Checked while still a double, because converting a value outside float's range is
        // undefined. 1e39 is a finite double but is refused here.
        if (std::fabs(d) > std::numeric_limits<float>::max())
            return Error{fmt::format("[{}]: {} does not fit a 32-bit float", i, d)};
        out[i] = static_cast<float>(d);
    }
    return {};
}

// Reads scene and prefab JSON into a SceneBuilder, key by key, pointing each call at its place.
class JsonFront {
  public:
    explicit JsonFront(SceneBuilder& b) : b_(b) {}

    void Roots(const json& doc);
    SceneBuilder::Node Object(const json& desc, const std::string& pointer, SceneObject* parent);

  private:
    SceneBuilder::Node Prefab(const json& desc, const std::string& pointer, SceneObject* parent);
    void Keys(const json& desc, const std::string& pointer, SceneBuilder::Node node, bool prefab);
    void Components(const json& list, const std::string& pointer, SceneBuilder::Node node);
    void Children(const json& list, const std::string& pointer, SceneBuilder::Node node);
    void Overrides(const json& list, const std::string& pointer, SceneBuilder::Node node);

    // Only a reference: the builder has to outlive this reader, and it holds all the state, errors
    // included.
    SceneBuilder& b_;
};

// A top-level "name" is accepted but not used: the scene's name is the one the caller gives to
// Build().
void JsonFront::Roots(const json& doc) {
    if (!doc.is_object()) return b_.Fail("", "expected a JSON object with \"objects\"");
    for (const auto& [key, value] : doc.items())
        if (key != "objects" && key != "name") return b_.Fail("/" + key, "unknown key");
    // contains() comes first because reading a missing key with [] from a const json is undefined.
    // The other readers here keep the same order.
    if (!doc.contains("objects") || !doc["objects"].is_array())
        return b_.Fail("/objects", "expected an array of objects");
    const json& objects = doc["objects"];
    if (objects.size() > SceneFile::kMaxArray) return b_.Fail("/objects", "too many objects");
    for (size_t i = 0; i < objects.size() && !b_.Failed(); ++i)
        Object(objects[i], fmt::format("/objects/{}", i), nullptr);
}

void JsonFront::Keys(const json& desc, const std::string& pointer, SceneBuilder::Node node, bool prefab) {
    // Unknown keys are refused before anything is applied, so a misspelling such as "postion" is
    // an error and not a silently missing setting.
    for (const auto& [key, value] : desc.items())
        if (!ObjectKeys().contains(key)) return b_.Fail(pointer + "/" + key, "unknown key");
    if (desc.contains("name")) {
        if (!desc["name"].is_string()) return b_.Fail(pointer + "/name", "expected a non-empty string");
        node.Name(desc["name"].get<std::string>());
    } else if (!prefab) {
        // An instance may leave its name out, since the root object in the prefab's file already
        // had to supply one.
        return b_.Fail(pointer, "an object needs a \"name\"");
    }
    if (desc.contains("active")) {
        if (!desc["active"].is_boolean()) return b_.Fail(pointer + "/active", "expected a boolean");
        node.Active(desc["active"].get<bool>());
    }
    Vec3 v;
    // The three keys differ in their first letter, which picks the setter below. A key left out
    // makes no call, so an instance keeps the value its prefab set.
    for (const char* key : {"position", "euler", "scale"}) {
        if (!desc.contains(key)) continue;
        if (Status s = ReadVec3(desc[key], v); !s) return b_.Fail(pointer + "/" + key, s.error());
        if (key[0] == 'p')
            node.Position(v);
        else if (key[0] == 'e')
            node.Euler(v);
        else
            node.Scale(v);
    }
    if (desc.contains("survive")) {
        if (!desc["survive"].is_boolean()) return b_.Fail(pointer + "/survive", "expected a boolean");
        // False makes no call, the same as leaving the key out.
        if (desc["survive"].get<bool>()) node.Survive();
    }
}

// Builds one object and everything below it; a null parent makes it a root. None() comes back when
// no node could be made, but a valid node does not mean success: errors in its keys, components or
// children are only in the builder.
SceneBuilder::Node JsonFront::Object(const json& desc, const std::string& pointer, SceneObject* parent) {
    if (!desc.is_object()) {
        b_.Fail(pointer, "expected an object");
        return SceneBuilder::Node::None();
    }
    // Instances leave here, so the "overrides" test below sees only plain objects.
    if (desc.contains("prefab")) return Prefab(desc, pointer, parent);
    if (desc.contains("overrides")) {
        b_.Fail(pointer + "/overrides", "overrides belong to prefab instances");
        return SceneBuilder::Node::None();
    }
    // The node is made with an empty name and its place in the file first, because Keys() needs a
    // node to apply the name and transform to.
    SceneBuilder::Node node = b_.NewNode(parent, "", {b_.CurrentFile(), pointer});
    Keys(desc, pointer, node, false);
    if (desc.contains("components")) Components(desc["components"], pointer + "/components", node);
    if (desc.contains("children")) Children(desc["children"], pointer + "/children", node);
    return node;
}

void JsonFront::Children(const json& list, const std::string& pointer, SceneBuilder::Node node) {
    if (!list.is_array()) return b_.Fail(pointer, "expected an array of objects");
    if (list.size() > SceneFile::kMaxArray) return b_.Fail(pointer, "too many children");
    // The index becomes part of the pointer, so the third child of the first root is reported at
    // "/objects/0/children/2".
    for (size_t i = 0; i < list.size() && !b_.Failed(); ++i)
        Object(list[i], fmt::format("{}/{}", pointer, i), node.Get());
}

// The whole prefab is built first and the instance's keys are applied on top, so the instance's
// name and transform replace the prefab's. Components and children listed here are added to those
// from the prefab; overrides are handed over last.
SceneBuilder::Node JsonFront::Prefab(const json& desc, const std::string& pointer, SceneObject* parent) {
    if (!desc["prefab"].is_string()) {
        b_.Fail(pointer + "/prefab", "expected a prefab name");
        return SceneBuilder::Node::None();
    }
    SceneBuilder::Node root = b_.Place(parent, desc["prefab"].get<std::string>(), pointer);
    // The failed placement has already recorded its error, so nothing is added here.
    if (!root.Valid()) return root;
    // A copy, since desc is const. What remains is the object's own settings plus any misspelt
    // key, which Keys() then refuses.
    json instanceKeys = desc;
    for (const char* key : {"prefab", "overrides", "children", "components"}) instanceKeys.erase(key);
    Keys(instanceKeys, pointer, root, true);
    if (desc.contains("components")) Components(desc["components"], pointer + "/components", root);
    if (desc.contains("children")) Children(desc["children"], pointer + "/children", root);
    if (desc.contains("overrides")) Overrides(desc["overrides"], pointer + "/overrides", root);
    return root;
}

// Apart from "type" and "enabled", each key is taken as a field name and passed to Set(). The json
// type keeps its keys sorted, so fields are set in alphabetical order, not in file order.
void JsonFront::Components(const json& list, const std::string& pointer, SceneBuilder::Node node) {
    if (!list.is_array()) return b_.Fail(pointer, "expected an array of components");
    for (size_t i = 0; i < list.size() && !b_.Failed(); ++i) {
        const std::string at = fmt::format("{}/{}", pointer, i);
        const json& desc = list[i];
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
            return b_.Fail(at, "expected a component with a \"type\"");
        SceneBuilder::Part part = node.Add(desc["type"].get<std::string>());
        for (const auto& [key, value] : desc.items()) {
            // Add() and Set() report trouble through the builder and not by a return value, so it
            // is asked before each key.
            if (b_.Failed()) return;
            if (key == "type") continue;
            if (key == "enabled") {
                if (!value.is_boolean()) return b_.Fail(at + "/enabled", "expected a boolean");
                part.Enabled(value.get<bool>());
                continue;
            }
            auto v = JsonToValue(value, SceneFile::kMaxArray);
            // The converter's error is appended with no separator, so the full line is put
            // together here and given to FailText(), where Fail() would add a file and colon of
            // its own.
            if (!v) return b_.FailText(fmt::format("{}: {}/{}{}", b_.CurrentFile(), at, key, v.error()));
            part.Set(key, std::move(v.value()));
        }
    }
}

void JsonFront::Overrides(const json& list, const std::string& pointer, SceneBuilder::Node node) {
    if (!list.is_array()) return b_.Fail(pointer, "expected an array of overrides");
    for (size_t i = 0; i < list.size() && !b_.Failed(); ++i) {
        const std::string at = fmt::format("{}/{}", pointer, i);
        const json& o = list[i];
        // The contains() tests stand before the type tests so that [] is not reached for a missing
        // key. Only "path" may be left out.
        if (!o.is_object() || !o.contains("type") || !o.contains("field") || !o.contains("value") ||
            !o["type"].is_string() || !o["field"].is_string() ||
            (o.contains("path") && !o["path"].is_string()))
            return b_.Fail(at, "expected {\"path\", \"type\", \"field\", \"value\"}");
        auto v = JsonToValue(o["value"], SceneFile::kMaxArray);
        if (!v) return b_.FailText(fmt::format("{}: {}/value{}", b_.CurrentFile(), at, v.error()));
        // A missing "path" becomes the empty string, which means the instance's root.
        node.Override(o.value("path", std::string()), o["type"].get<std::string>(),
                      o["field"].get<std::string>(), std::move(v.value()));
    }
}

}  // namespace

// Entries are held by pointer, so the returned address stays good when more are added. PlacePrefab
// relies on this: it is still walking one prefab's document while nested prefabs are put in the
// cache.
Result<const PrefabCache::Entry*> PrefabCache::Get(const std::string& name) {
    if (auto it = entries_.find(name); it != entries_.end()) return it->second.get();
    auto path = AssetPaths::Resolve("prefabs/" + name + ".json");
    if (!path) return Error{path.error()};
    auto doc = ReadJsonFile(path.value());
    // Counts failed reads as well. A failure is not cached, so asking for the same name again
    // reads the file again.
    ++filesRead_;
    if (!doc) return Error{fmt::format("{}: {}", path.value().string(), doc.error())};
    auto entry = std::make_unique<Entry>(Entry{path.value().string(), std::move(doc.value())});
    const Entry* raw = entry.get();
    entries_[name] = std::move(entry);
    return raw;
}

namespace detail {

SceneBuilder::Node PlacePrefab(SceneBuilder& b, std::string_view prefab, SceneObject* parent,
                               const std::string& pointer) {
    const std::string name(prefab);
    // If CheckName() passed, the slash is the reason for refusal and the message is made here;
    // otherwise its own error is used.
    if (Status s = AssetPaths::CheckName(name); !s || name.find('/') != std::string::npos) {
        b.Fail(pointer + "/prefab", s ? fmt::format("'{}' is not a prefab name", name) : s.error());
        return SceneBuilder::Node::None();
    }
    const auto& chain = b.PrefabChain();
    // The chain holds the prefabs now being read. If a places b and b places a, the second a is
    // found in it and reported as "prefab cycle: a -> b -> a", before its file is entered again.
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
        std::string text;
        for (const auto& p : chain) text += p + " -> ";
        b.Fail(pointer + "/prefab", fmt::format("prefab cycle: {}{}", text, name));
        return SceneBuilder::Node::None();
    }
    auto entry = b.Prefabs().Get(name);
    if (!entry) {
        // An error containing ".json: " is taken to name the prefab file already and is kept as it
        // stands. Others are reported at the "prefab" key that asked for it.
        if (entry.error().find(".json: ") != std::string::npos)
            b.FailText(entry.error());
        else
            b.Fail(pointer + "/prefab", entry.error());
        return SceneBuilder::Node::None();
    }
    // Between these two calls messages name the prefab's file, and pointers start again from "".
    // There must be no return in between, or later errors would be reported against the wrong
    // file.
    b.EnterPrefabFile(entry.value()->file, name);
    SceneBuilder::Node root = JsonFront(b).Object(entry.value()->doc, "", parent);
    b.LeavePrefabFile();
    return root;
}

}  // namespace detail

Result<std::unique_ptr<Scene>> SceneFile::Parse(std::string_view text, const std::string& file,
                                                std::string name, int buildIndex) {
    auto doc = ParseText(text);
    if (!doc) return Error{fmt::format("{}: {}", file, doc.error())};
    SceneBuilder builder(file);
    // The outcome is not checked here: Build() returns the first error the walk recorded.
    JsonFront(builder).Roots(doc.value());
    return builder.Build(std::move(name), buildIndex);
}

Result<std::unique_ptr<Scene>> SceneFile::Load(const std::filesystem::path& file, std::string name,
                                               int buildIndex) {
    std::error_code ec;
    // Also turns away directories. The error_code form returns false on a filesystem error where
    // the other would throw.
    if (!std::filesystem::is_regular_file(file, ec))
        return Error{fmt::format("{}: the file does not exist", file.string())};
    auto doc = ReadJsonFile(file);
    if (!doc) return Error{fmt::format("{}: {}", file.string(), doc.error())};
    SceneBuilder builder(file.string());
    JsonFront(builder).Roots(doc.value());
    return builder.Build(std::move(name), buildIndex);
}

Result<SceneObject*> SceneFile::Instantiate(std::string_view prefab, SceneObject* parent) {
    Scene* into = parent ? parent->GetScene() : Engine::Main().CurrentScene();
    if (into == nullptr) return Error{fmt::format("prefab '{}': there is no scene to place it in", prefab)};
    Scene& scene = *into;
    // The cache belongs to the scene and not to this call, so later calls for the same prefab
    // reuse the parsed file.
    if (!scene.Prefabs()) scene.KeepPrefabs(std::make_shared<PrefabCache>());
    SceneBuilder builder(fmt::format("prefab '{}'", prefab), scene);
    builder.UsePrefabs(scene.Prefabs());
    // The returned node can be ignored: a failed placement is kept in the builder and comes back
    // from FinishInto().
    builder.Place(parent, prefab, "");
    return builder.FinishInto(parent);
}

}  // namespace jw
