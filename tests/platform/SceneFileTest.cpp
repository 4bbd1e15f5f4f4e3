// Scene files: every kind of field and operation round-trips through a scene file, and every kind of
// bad file is refused whole with the file, the JSON path and the reason.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "Probe.hpp"
#include "platform/core/AssetPaths.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;

class SceneFiles : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterProbeTypes();
        Journal().clear();
        // Prefabs for the cycle cases live in a scratch asset folder.
        root_ = std::filesystem::temp_directory_path() / ("jetwash-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "prefabs");
        Write("prefabs/loop_a.json", R"({"name": "A", "children": [{"prefab": "loop_b"}]})");
        Write("prefabs/loop_b.json", R"({"name": "B", "children": [{"prefab": "loop_a"}]})");
        Write("prefabs/self.json", R"({"name": "S", "children": [{"prefab": "self"}]})");
        Write("prefabs/crate.json", R"({"name": "Crate", "components": [{"type": "Kitchen", "must": "./Lid",
            "other": "./Lid", "count": 1}], "children": [{"name": "Lid", "components": [{"type": "Probe", "tag": "lid"}]}]})");
        Write("prefabs/broken.json",
              R"({"name": "X", "components": [{"type": "Kitchen", "must": ".", "speed": "fast"}]})");
        saved_ = {AssetPaths::DataRoot(), AssetPaths::BakedRoot()};
        AssetPaths::SetRoots(root_, saved_.second);
    }
    void TearDown() override {
        AssetPaths::SetRoots(saved_.first, saved_.second);
        std::filesystem::remove_all(root_);
        EngineFixture::TearDown();
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }

    std::filesystem::path root_;
    std::pair<std::filesystem::path, std::filesystem::path> saved_;
};

TEST_F(SceneFiles, EveryKindOfFieldRoundTrips) {
    LoadText(R"({"objects": [
      {"name": "K", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2], "components": [{"type": "Kitchen",
        "count": -7, "speed": 0.25, "flag": true, "label": "dirt", "offset": [1, -2, 3.5], "size": [4, 5],
        "tint": [1, 0.5, 0], "shade": 1, "steps": [0.1, 0.2], "table": [{"power": 3, "range": 1.5}, {"power": 4}],
        "other": "P/Q", "probe": "P", "items": ["P", "P/Q"], "must": "P"}]},
      {"name": "P", "components": [{"type": "Probe", "tag": "p"}], "children": [{"name": "Q"}]}]})");
    Component& k = *Find("K")->Get<Kitchen>();
    const Registry& r = Registry::Main();
    const std::vector<std::pair<const char*, Value>> expected = {
        {"count", Value(-7)},
        {"speed", Value(0.25)},
        {"flag", Value(true)},
        {"label", Value("dirt")},
        {"offset", Value(Value::Array{Value(1.0), Value(-2.0), Value(3.5)})},
        {"size", Value(Value::Array{Value(4.0), Value(5.0)})},
        {"tint", Value(Value::Array{Value(1.0), Value(0.5), Value(0.0), Value(1.0)})},
        {"shade", Value(1)},
        {"steps", Value(Value::Array{Value(0.1f), Value(0.2f)})},
        {"table", Value(Value::Array{Value(Value::Map{{"power", Value(3)}, {"range", Value(1.5)}}),
                                     Value(Value::Map{{"power", Value(4)}, {"range", Value(0.0)}})})},
        {"other", Value(Value::ObjectRef{Find("P/Q")})},
        {"probe", Value(Value::ComponentRef{Find("P")->Get<Probe>()})},
        {"items",
         Value(Value::Array{Value(Value::ObjectRef{Find("P")}), Value(Value::ObjectRef{Find("P/Q")})})},
    };
    for (const auto& [field, value] : expected) {
        SCOPED_TRACE(field);
        auto got = r.GetField(k, field);
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(got.value(), value);
        // Writing back what was read changes nothing.
        ASSERT_TRUE(r.SetField(k, field, got.value()).ok());
        EXPECT_EQ(r.GetField(k, field).value(), value);
    }
    EXPECT_NEAR(Find("K")->GetTransform().Euler().y, 90, 1e-3);
    EXPECT_EQ(r.Call(k, "Scaled", Value(8)).value(), Value(2.0));
    EXPECT_TRUE(r.Call(k, "SetLabel", Value("clean")).ok());
    EXPECT_EQ(r.GetField(k, "label").value(), Value("clean"));
    EXPECT_FALSE(r.Call(k, "Scaled").ok()) << "a missing argument is an error";
    EXPECT_FALSE(r.Call(k, "Nope").ok());
    EXPECT_THAT(r.SetField(k, "count", Value("x")).error(), HasSubstr("expected integer"));
}

TEST_F(SceneFiles, PrefabsWithRelativeReferencesAndOverrides) {
    LoadText(R"({"objects": [
      {"prefab": "crate", "name": "Crate 1", "position": [1, 0, 0]},
      {"prefab": "crate", "name": "Crate 2", "overrides": [{"type": "Kitchen", "field": "count", "value": 5},
                                                           {"path": "Lid", "type": "Probe", "field": "tag", "value": "lid2"}]}]})");
    auto* k1 = Find("Crate 1")->Get<Kitchen>();
    auto* k2 = Find("Crate 2")->Get<Kitchen>();
    EXPECT_EQ(k1->other.Get(), Find("Crate 1/Lid")) << "./ means this instance";
    EXPECT_EQ(k2->other.Get(), Find("Crate 2/Lid"));
    EXPECT_EQ(k1->count, 1);
    EXPECT_EQ(k2->count, 5);
    EXPECT_EQ(Find("Crate 2/Lid")->Get<Probe>()->tag, "lid2");
    EXPECT_FLOAT_EQ(Find("Crate 1")->GetTransform().Position().x, 1);
}

struct BadFile {
    const char* name;
    std::string text;
    std::string where;   // the JSON path the error must name
    std::string reason;  // and a fragment of the reason
};

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(SceneFiles, BadFilesAreRefusedWithFilePathAndReason) {
    const std::string huge = "[" + [] {
        std::string s;
        for (int i = 0; i < 70000; ++i) s += (i ? ",0" : "0");
        return s;
    }() + "]";
    const std::vector<BadFile> rows = {
        {"malformed JSON", R"({"objects": [)", "/", "malformed JSON"},
        {"not an object", R"([1, 2])", "/", "expected a JSON object"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
         "/objects/0/components/0/colour", "Probe has no field 'colour'"},
        {"unknown object key", R"({"objects": [{"name": "A", "rotation": [0, 0, 0]}]})",
         "/objects/0/rotation", "unknown key"},
        {"wrong value type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "tag": 3}]}]})",
         "/objects/0/components/0/tag", "expected string"},
        {"wrong vector size", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position",
         "expected 3 numbers"},
        {"non-finite number", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "/",
         "number overflow"},
        {"fraction for an int",
         R"({"objects": [{"name": "M", "components": [{"type": "Kitchen", "must": "M", "count": 1.5}]}]})",
         "/objects/0/components/0/count", "expected integer"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "must": "Nowhere/X"}]}]})",
         "/objects/0/components/0/must", "reference 'Nowhere/X' resolves to nothing"},
        {"reference to the wrong component",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "must": "A", "probe": "A"}]}]})",
         "/objects/0/components/0/probe", "'A' has no Probe"},
        {"required reference left empty",
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen"}]}]})",
         "A: ", "Kitchen.must must be set by the scene"},
        {"required list left empty",
         R"({"objects": [{"name": "R", "components": [{"type": "Roster", "members": []}]}]})",
         "R: ", "Roster.members must be set by the scene"},
        {"cyclic prefabs", R"({"objects": [{"prefab": "loop_a"}]})", "/children/0/prefab",
         "prefab cycle: loop_a -> loop_b -> loop_a"},
        {"a prefab inside itself", R"({"objects": [{"prefab": "self"}]})", "/children/0/prefab",
         "prefab cycle: self -> self"},
        {"an error inside a prefab names the prefab file", R"({"objects": [{"prefab": "broken"}]})",
         "broken.json: /components/0/speed", "expected a number"},
        {"missing prefab", R"({"objects": [{"prefab": "ghost"}]})", "/objects/0/prefab", "not found"},
        {"prefab path leaves the folder", R"({"objects": [{"prefab": "../secret"}]})", "/objects/0/prefab",
         "leaves the asset folder"},
        {"nesting 100 000 deep", R"({"objects": )" + Nested(100000) + "}", "/", "nesting deeper than"},
        {"huge array",
         R"({"objects": [{"name": "M", "components": [{"type": "Kitchen", "must": "M", "steps": )" + huge +
             "}]}]}",
         "/objects/0/components/0/steps", "longer than the limit"},
        {"object name with a slash", R"({"objects": [{"name": "A/B"}]})", "/objects/0/name",
         "cannot contain '/'"},
        {"object without a name", R"({"objects": [{"active": true}]})", "/objects/0", "needs a \"name\""},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string error = LoadError(row.text);
        EXPECT_THAT(error, HasSubstr(row.where));
        EXPECT_THAT(error, HasSubstr(row.reason));
        EXPECT_TRUE(error.find("test.json") != std::string::npos || error.find(".json") != std::string::npos);
    }
    EXPECT_TRUE(Journal().empty()) << "no hook runs for a refused scene";
}

TEST_F(SceneFiles, AssetNamesMustStayInsideTheAssetFolders) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"../outside.png", "leaves the asset folder"},
        {"textures/../../x.png", "leaves the asset folder"},
        {"/etc/passwd", "absolute path"},
        {"file:///etc/passwd", "is a URL"},
        {"http://example.com/x.png", "is a URL"},
        {"", "empty asset name"},
    };
    for (const auto& [name, reason] : rows) {
        SCOPED_TRACE(name);
        auto r = AssetPaths::Resolve(name);
        ASSERT_FALSE(r.ok());
        EXPECT_THAT(r.error(), HasSubstr(reason));
    }
    Write("inside.txt", "x");
    EXPECT_TRUE(AssetPaths::Resolve("inside.txt").ok());
}

TEST_F(SceneFiles, ARefusedLoadKeepsTheCurrentScene) {
    LoadText(R"({"objects": [{"name": "Keep", "components": [{"type": "Probe", "tag": "keep"}]}]})");
    std::filesystem::create_directories(root_ / "scenes");
    Write("scenes/bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    Journal().clear();
    Status s = Engine::Main().LoadNow("bad");
    ASSERT_FALSE(s.ok());
    EXPECT_THAT(s.error(), HasSubstr("bad.json: /objects/0/components/0/type"));
    EXPECT_NE(Find("Keep"), nullptr);
    EXPECT_TRUE(Journal().empty());
}

}  // namespace
}  // namespace jw::test
