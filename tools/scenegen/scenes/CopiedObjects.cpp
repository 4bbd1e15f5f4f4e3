// Copying scene-file objects through the builder; see CopiedObjects.hpp.
#include "CopiedObjects.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/base/AssetPaths.hpp"
#include "platform/scene/JsonValue.hpp"

namespace jw::scenegen {
namespace {

using json = nlohmann::json;

// Replays one object's JSON onto a builder node, then does the same for its children. It holds
// references to the builder and the patches, so it must not outlive the CopiedObjects that made
// it.
struct Copier {
    SceneBuilder& b;
    std::string file;
    const std::map<std::string, std::map<std::string, Value>>& patches;

    Value ToValue(const json& j, const std::string& where) {
        Result<Value> v = JsonToValue(j, 65536);
        // The message names the file and the place in it; an empty Value stands in for the one
        // that could not be converted.
        if (!v) b.FailText(file + ": " + where + ": " + v.error());
        return v ? v.value() : Value();
    }

    // `path` is the chain of names from the root, such as "Player/Eye", and with "|" and a type it
    // forms the key of a patch. Siblings with the same name share a path, and so their patches.
    void Fill(SceneBuilder::Node node, const json& o, const std::string& path) {
        if (o.contains("active")) node.Active(o["active"].get<bool>());
        const auto vec = [](const json& a) {
            return Vec3{a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
        };
        if (o.contains("position")) node.Position(vec(o["position"]));
        if (o.contains("euler")) node.Euler(vec(o["euler"]));
        if (o.contains("scale")) node.Scale(vec(o["scale"]));
        for (const json& c : o.value("components", json::array())) {
            const std::string type = c.at("type").get<std::string>();
            SceneBuilder::Part part = node.Add(type);
            const auto patch = patches.find(path + "|" + type);
            for (const auto& [field, value] : c.items()) {
                // "type" has already chosen the component. A patched field is skipped here and
                // written after the loop, which also adds fields that the file lacks.
                if (field == "type" || (patch != patches.end() && patch->second.count(field))) continue;
                if (field == "enabled")
                    part.Enabled(value.get<bool>());
                else
                    part.Set(field, ToValue(value, path + "/" + field));
            }
            if (patch != patches.end()) {
                for (const auto& [field, value] : patch->second) part.Set(field, value);
            }
        }
        // On a prefab instance a patch is an override of the instance's root, in place of the file's own.
        for (const json& over : o.value("overrides", json::array())) {
            const std::string at = over.value("path", ""), type = over.at("type").get<std::string>();
            const std::string field = over.at("field").get<std::string>();
            const auto patch = patches.find(path + "|" + type);
            // Only overrides of the instance's root, those with an empty path, give way to a
            // patch; overrides deeper in the prefab are kept.
            if (at.empty() && patch != patches.end() && patch->second.count(field)) continue;
            node.Override(at, type, field, ToValue(over.at("value"), path + " override"));
        }
        if (o.contains("prefab")) {
            for (const auto& [key, fields] : patches) {
                // Keeps the patches of this very object. For "Player/Gun" the key
                // "Player/Gun|WasherGun" matches and yields the type "WasherGun", while
                // "Player/Gun/Model|..." fails at the bar.
                if (key.rfind(path + "|", 0) != 0) continue;
                for (const auto& [field, value] : fields)
                    node.Override("", key.substr(path.size() + 1), field, value);
            }
        }
        for (const json& child : o.value("children", json::array())) {
            SceneBuilder::Node made = child.contains("prefab")
                                          ? node.Prefab(child["prefab"].get<std::string>())
                                          : node.Child(child.value("name", ""));
            // An instance is renamed only if the file names it; a plain child got its name when it
            // was made.
            if (child.contains("prefab") && child.contains("name"))
                made.Name(child["name"].get<std::string>());
            Fill(made, child, path + "/" + child.value("name", ""));
        }
    }
};

}  // namespace

CopiedObjects::CopiedObjects(SceneBuilder& b, const std::string& scene) : b_(b), file_(scene + ".json") {
    std::ifstream in(AssetPaths::ScenesDir() / file_);
    std::stringstream text;
    text << in.rdbuf();
    // Exceptions are off, so malformed text comes back as a discarded value, which is tested
    // before looking for "objects".
    const json parsed = json::parse(text.str(), nullptr, false);
    if (!in || parsed.is_discarded() || !parsed.contains("objects")) {
        b_.FailText(file_ + ": cannot read it as a scene file to copy objects from");
        return;
    }
    for (const json& o : parsed["objects"]) roots_.emplace_back(o.value("name", ""), o.dump());
}

// Patches are applied during the copy, so they must be recorded first. Of several roots with the
// same name the first is taken, and copying one again makes a second object.
SceneBuilder::Node CopiedObjects::CopyRoot(const std::string& name) {
    for (const auto& [root, text] : roots_) {
        if (root != name) continue;
        const json o = json::parse(text);
        SceneBuilder::Node node =
            o.contains("prefab") ? b_.RootPrefab(o["prefab"].get<std::string>()) : b_.Root(name);
        if (o.contains("prefab")) node.Name(name);
        // Paths start with the root's own name, so a patch path has to begin with it too.
        Copier{b_, file_, patches_}.Fill(node, o, name);
        return node;
    }
    b_.FailText(file_ + ": has no root object '" + name + "' to copy");
    return SceneBuilder::Node::None();
}

void CopiedObjects::Patch(const std::string& path, const std::string& type, const std::string& field,
                          Value value) {
    // A second patch of the same field replaces the first.
    patches_[path + "|" + type][field] = std::move(value);
}

}  // namespace jw::scenegen
