// Scene files: every kind of field and operation round-trips through a scene file, and every kind of
// bad file is refused whole with the file, the JSON path and the reason.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Probe.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/scene/SceneBuilder.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/detail/PrefabCache.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

using ::testing::EndsWith;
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
        Write("prefabs/leaky.json",
              R"({"name": "L", "components": [{"type": "Kitchen", "must": "../Outside"}]})");
        Write("prefabs/probe.json", R"({"name": "P", "components": [{"type": "Probe", "tag": "placed"},
            {"type": "Kitchen", "must": "Lid", "probe": "."}], "children": [{"name": "Lid"}]})");
        // Each holds four of the next: 4^12 objects if nothing stopped it.
        for (int i = 0; i < 12; ++i) {
            std::string children;
            for (int k = 0; k < 4; ++k)
                children += fmt::format("{}{{\"prefab\": \"fan{}\"}}", k ? "," : "", i + 1);
            Write(fmt::format("prefabs/fan{}.json", i),
                  fmt::format(R"({{"name": "F", "children": [{}]}})", children));
        }
        Write("prefabs/fan12.json", R"({"name": "Leaf"})");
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
        "tint": [1, 0.5, 0], "shade": "Dark", "steps": [0.1, 0.2], "table": [{"power": 3, "range": 1.5}, {"power": 4}],
        "other": "../P/Q", "probe": "../P", "items": ["../P", "../P/Q"], "must": "../P"}]},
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
        {"shade", Value("Dark")},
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
         R"({"objects": [{"name": "A", "components": [{"type": "Kitchen", "must": ".", "probe": "."}]}]})",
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

    // A missing file has no place inside it to name.
    const auto missing = SceneFile::Load(root_ / "scenes" / "gone.json", "gone", -1);
    ASSERT_FALSE(missing.ok());
    EXPECT_THAT(missing.error(), EndsWith("gone.json: the file does not exist"));
    EXPECT_NE(Find("Keep"), nullptr);
}

TEST_F(SceneFiles, ReferencesAreRelativeToTheObjectThatHoldsThem) {
    LoadText(R"({"objects": [
      {"name": "Level 1", "children": [{"name": "Ball", "children": [{"name": "Shine"}]}, {"name": "Spawn"}]},
      {"name": "Hud", "children": [{"name": "Bar"}]}]})");
    struct Row {
        const char* path;
        const char* target;
    };
    const std::vector<Row> rows = {
        {".", "Level 1/Ball"},
        {"Shine", "Level 1/Ball/Shine"},
        {"./Shine", "Level 1/Ball/Shine"},
        {"..", "Level 1"},
        {"../Spawn", "Level 1/Spawn"},
        {"../../Hud/Bar", "Hud/Bar"},
        {"Shine/../../Spawn", "Level 1/Spawn"},
    };
    SceneObject* ball = Find("Level 1/Ball");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(ball->FindRelative(row.path), Find(row.target));
        EXPECT_EQ(ball->FindRelative(ball->RelativePath(Find(row.target))), Find(row.target));
    }
    EXPECT_EQ(ball->FindRelative("../../Nowhere"), nullptr);
    EXPECT_EQ(ball->FindRelative("../../.."), nullptr) << "nothing is above the scene's roots";
}

// A scene built in C++ keeps its references to the objects themselves: renaming any of them, before
// or after the reference was set, leaves every reference resolved, in the built scene and in its file.
TEST_F(SceneFiles, BuiltReferencesSurviveRenamesAndTheWrittenFileLoadsTheSame) {
    SceneBuilder b("built.json");
    SceneBuilder::Node level = b.Root("Level 1");
    SceneBuilder::Node ball = level.Child("Ball");
    SceneBuilder::Node spawn = level.Child("Spawn");
    SceneBuilder::Node hud = b.Root("Hud");
    SceneBuilder::Node bar = hud.Child("Bar");
    SceneBuilder::Part probe = bar.Add("Probe").Set("tag", "bar");
    ball.Add("Kitchen")
        .Set("must", spawn.Ref())
        .Set("other", bar.Ref())
        .Set("probe", probe.Ref())
        .Set("items", Value::Array{ball.Ref(), level.Ref()})
        .Set("shade", "Dark");
    level.Name("Level One");
    bar.Name("Fill Bar");
    const std::string text = b.ToJson();
    EXPECT_EQ(text.find("Level 1"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("must": "../Spawn")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("other": "../../Hud/Fill Bar")"), std::string::npos) << text;
    auto built = b.Build("Built", 3);
    ASSERT_TRUE(built.ok()) << built.error();
    auto loaded = SceneFile::Parse(text, "built.json", "Built", 3);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    for (Scene* scene : {built.value().get(), loaded.value().get()}) {
        Kitchen* k = scene->Find("Level One/Ball")->Get<Kitchen>();
        EXPECT_EQ(k->must.Get(), scene->Find("Level One/Spawn"));
        EXPECT_EQ(k->other.Get(), scene->Find("Hud/Fill Bar"));
        EXPECT_EQ(k->probe.Get(), scene->Find("Hud/Fill Bar")->Get<Probe>());
        ASSERT_EQ(k->items.size(), 2u);
        EXPECT_EQ(k->items[0].Get(), scene->Find("Level One/Ball"));
        EXPECT_EQ(k->items[1].Get(), scene->Find("Level One"));
        EXPECT_EQ(k->shade, Shade::Dark);
    }
    EXPECT_TRUE(Journal().empty()) << "built scenes sleep until installed";
}

TEST_F(SceneFiles, BadReferencesAndNumbersNameTheFileThePlaceAndTheHolder) {
    const std::vector<BadFile> rows = {
        {"a prefab reaching outside itself", R"({"objects": [{"name": "Outside"}, {"prefab": "leaky"}]})",
         "leaky.json: /components/0/must", "leaves its prefab"},
        {"a path written from the root", R"({"objects": [{"name": "Level 1", "children": [{"name": "Spawn"}]},
            {"name": "K", "components": [{"type": "Kitchen", "must": "Level 1/Spawn"}]}]})",
         "/objects/1/components/0/must", "from 'K' write '../Level 1/Spawn'"},
        {"a dangling reference names its holder",
         R"({"objects": [{"name": "K", "components": [{"type": "Kitchen", "must": "../Nowhere"}]}]})",
         "/objects/0/components/0/must", "held by Kitchen on 'K'"},
        {"a float field past 32 bits",
         R"({"objects": [{"name": "K", "components": [{"type": "Kitchen", "must": ".", "speed": 1e39}]}]})",
         "/objects/0/components/0/speed", "does not fit a 32-bit number"},
        {"a vector element past 32 bits",
         R"({"objects": [{"name": "K", "components": [{"type": "Kitchen", "must": ".", "offset": [0, -3.5e38, 0]}]}]})",
         "/objects/0/components/0/offset", "[1]: -3.5e+38 does not fit a 32-bit number"},
        {"a position past 32 bits", R"({"objects": [{"name": "K", "position": [0, 0, 1e39]}]})",
         "/objects/0/position", "[2]: 1e+39 does not fit a 32-bit float"},
        {"an integer past 32 bits",
         R"({"objects": [{"name": "K", "components": [{"type": "Kitchen", "must": ".", "count": 4294967296}]}]})",
         "/objects/0/components/0/count", "out of range"},
        {"a field outside its range",
         R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 1.5}]}]})",
         "test.json: /objects/0/components/0/fillAmount", "1.5 is outside the allowed 0 to 1"},
        {"prefabs fanning out without end", R"({"objects": [{"prefab": "fan0"}]})", "fan",
         "more than 100000 objects"},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string error = LoadError(row.text);
        EXPECT_THAT(error, HasSubstr(row.where));
        EXPECT_THAT(error, HasSubstr(row.reason));
    }
    EXPECT_TRUE(Journal().empty());
}

TEST_F(SceneFiles, InstantiatePlacesAPrefabAtRunTimeReadingItsFileOnce) {
    LoadText(R"({"objects": [{"name": "Effects"}, {"prefab": "probe", "name": "Loaded"}]})");
    Journal().clear();
    SceneObject* effects = Find("Effects");
    auto first = Instantiate("probe", effects);
    auto second = Instantiate("probe", effects);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(second.ok()) << second.error();
    EXPECT_EQ(effects->ChildCount(), 2u);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"placed:Create", "placed:Enable", "placed:Create", "placed:Enable"}))
        << "each copy wakes as it is placed, its fields already set";
    for (SceneObject* placed : {first.value(), second.value()}) {
        Kitchen* k = placed->Get<Kitchen>();
        EXPECT_EQ(k->must.Get(), placed->FindChild("Lid")) << "references stay inside each copy";
        EXPECT_EQ(k->probe.Get(), placed->Get<Probe>());
    }
    EXPECT_EQ(CurrentScene().Prefabs()->FilesRead(), 1u) << "the load read the file; the copies reuse it";

    Journal().clear();
    auto bad = Instantiate("broken", effects);
    ASSERT_FALSE(bad.ok());
    EXPECT_THAT(bad.error(), HasSubstr("broken.json: /components/0/speed"));
    Engine::Main().Frame(1.0 / 60);
    EXPECT_EQ(effects->ChildCount(), 2u) << "a refused prefab leaves nothing behind";
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "placed:Create"), 0) << "and wakes nothing";
}

}  // namespace
}  // namespace jw::test
