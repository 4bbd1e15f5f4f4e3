// Materials: parameters, material files and their errors, and the per-renderer copies.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TempAssets.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialFile.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

using test::TempAssets;

TEST(MaterialParameters, RoundTripByKindWithZeroesWhenAbsent) {
    Material m("dirty_surface", "test");
    auto mask = std::make_shared<Texture>(4, 4, "mask");
    // Reading an absent name gives the zero of the kind asked for and does not create the
    // parameter, as the HasParameter check after these reads shows.
    EXPECT_EQ(m.GetFloat("_Glow"), 0.0f);
    EXPECT_EQ(m.GetColor("_Color"), Color::Clear());
    EXPECT_EQ(m.GetVector("_Tiling"), Vec4(0.0f));
    EXPECT_EQ(m.GetTexture("_DirtMask"), nullptr);
    EXPECT_FALSE(m.HasParameter("_Glow"));

    m.SetFloat("_Glow", 0.75f);
    m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
    m.SetVector("_Tiling", {2, 3, 4, 5});
    m.SetTexture("_DirtMask", mask);
    EXPECT_EQ(m.GetFloat("_Glow"), 0.75f);
    EXPECT_EQ(m.GetColor("_Color"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(m.GetVector("_Tiling"), Vec4(2, 3, 4, 5));
    EXPECT_EQ(m.GetTexture("_DirtMask"), mask);
    EXPECT_EQ(m.Parameters().size(), 4u);

    // A name holds one value: asking for another kind finds nothing, setting another kind replaces it.
    EXPECT_EQ(m.GetFloat("_Color"), 0.0f);
    // The colour is lost here, since the name now holds a float. The count stays at four because
    // an entry was replaced and none was added.
    m.SetFloat("_Color", 1.0f);
    EXPECT_EQ(m.GetColor("_Color"), Color::Clear());
    EXPECT_EQ(m.Parameters().size(), 4u);
    m.RemoveParameter("_Glow");
    EXPECT_FALSE(m.HasParameter("_Glow"));
}

TEST(MaterialParameters, VersionMovesOnEveryChangeOnly) {
    Material m("standard");
    uint64_t v = m.Version();
    // Compares with the version seen at the last call and then takes the current one as the new
    // baseline. Call it once after each step: a second call with nothing in between returns false,
    // and a skipped call lets two steps count as one.
    auto changed = [&] {
        const bool moved = m.Version() != v;
        v = m.Version();
        return moved;
    };
    m.SetFloat("_Glow", 1);
    EXPECT_TRUE(changed());
    m.SetFloat("_Glow", 1);
    EXPECT_FALSE(changed()) << "the same value again is no change";
    m.SetTexture("_MainTex", std::make_shared<Texture>(1, 1));
    EXPECT_TRUE(changed());
    m.Shader("tint");
    EXPECT_TRUE(changed());
    // An unknown shader name leaves the material as it was: the shader stays "tint" and the
    // version does not move.
    m.Shader("no_such_shader");
    EXPECT_FALSE(changed());
    EXPECT_EQ(m.Shader(), "tint");
    m.RemoveParameter("_Glow");
    EXPECT_TRUE(changed());
    // A new material is opaque, which is why the first call counts as a change and the second does
    // not.
    m.Transparent(true);
    EXPECT_TRUE(changed());
    m.Transparent(true);
    EXPECT_FALSE(changed());
}

// A MaterialFloat must do exactly what SetFloat by name does, whatever happened to the material since
// it last found its float. Two twin histories run the same steps: in one "_Amount" is set by name, in
// the other through one MaterialFloat kept across all steps. Every material either history has held
// must stay alike after every step (so a write that lands on a material the handle no longer serves
// shows too), and the versions must move together.
TEST(MaterialParameters, AFloatHandleActsAsSettingByName) {
    // Given every material the history has held; the last one is the material the step sets.
    using Change = void (*)(std::vector<MaterialPtr>&);
    // One step of both histories: `change` prepares the material, then `value` is set on the last
    // one in the list. Steps build on each other, so moving or removing one alters what the later
    // ones start from and whether they should move the version.
    struct Step {
        const char* what;
        Change change;
        float value;
        bool moves;  // whether setting `value` moves Version()
    };
    // The list grows as the steps run: 0 is the first material, 1 and 2 are clones, 3 is the
    // "tint" one and 4 is material 0 again. The last step therefore overwrites material 0 in place
    // with the contents of clone 1: its "_Amount" goes from 9 to 4, then the set makes it 6. The
    // object's address stays the same while its parameters are replaced, so a handle can't rely on
    // the address alone.
    const Step steps[] = {
        {"an absent float is made", [](auto&) {}, 1, true},
        {"the same value is no change", [](auto&) {}, 1, false},
        {"a new value is written in place", [](auto&) {}, 2, true},
        {"after another parameter was added", [](auto& m) { m.back()->SetFloat("_Other", 5); }, 3, true},
        {"after it was removed, it is made anew", [](auto& m) { m.back()->RemoveParameter("_Amount"); }, 3,
         true},
        {"after it became a colour, the float replaces it",
         [](auto& m) {
             m.back()->SetColor("_Amount", {1, 0, 0, 1});
         },
         3, true},
        {"after its kind changed, the same value is no change", [](auto&) {}, 3, false},
        {"on a clone: the clone's own float", [](auto& m) { m.push_back(m.back()->Clone()); }, 4, true},
        {"on a clone, the value the clone holds is no change",
         [](auto& m) { m.push_back(m.back()->Clone()); }, 4, false},
        {"on another material holding the float",
         [](auto& m) {
             // This material has its own "_Amount" of 7 before the handle first meets it, so the
             // handle must find that float and not write to the clone it served last.
             m.push_back(std::make_shared<Material>("tint"));
             m.back()->SetFloat("_Amount", 7);
         },
         8, true},
        {"back on the first material", [](auto& m) { m.push_back(m.front()); }, 9, true},
        {"on a material copied over another", [](auto& m) { *m.back() = *m[1]; }, 6, true},
    };
    std::vector<MaterialPtr> byName = {std::make_shared<Material>("standard")};
    std::vector<MaterialPtr> byHandle = {std::make_shared<Material>("standard")};
    // Kept outside the loop so that whatever it remembers from one step is carried into the next.
    MaterialFloat amount("_Amount");
    // Turns the parameters into text for comparison. Floats are compared by value, but for other
    // kinds only the name and the fact that it is not a float are compared, so two different
    // colours would look alike.
    auto describe = [](const Material& m) {
        std::string out;
        for (const auto& [name, value] : m.Parameters()) {
            const float* f = std::get_if<float>(&value);
            out += f ? fmt::format(" {}={}", name, *f) : fmt::format(" {}=(not a float)", name);
        }
        return out;
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(byName);
        s.change(byHandle);
        // Read after `change` has run, because that may move the version too and only the set
        // itself is being measured.
        const uint64_t nameBefore = byName.back()->Version();
        const uint64_t handleBefore = byHandle.back()->Version();
        byName.back()->SetFloat("_Amount", s.value);
        byHandle.back()->SetFloat(amount, s.value);
        EXPECT_EQ(byName.back()->Version() != nameBefore, s.moves);
        // The two versions must move by the same amount, so a handle that counted one set twice
        // would fail even though both had moved.
        EXPECT_EQ(byHandle.back()->Version() - handleBefore, byName.back()->Version() - nameBefore);
        // The loop below uses one index for both lists, so a difference in length has to end the
        // test here.
        ASSERT_EQ(byName.size(), byHandle.size());
        for (size_t i = 0; i < byName.size(); ++i)
            EXPECT_EQ(describe(*byHandle[i]), describe(*byName[i])) << "material " << i;
    }
}

TEST(MaterialParameters, EveryGameShaderIsKnown) {
    for (const char* shader :
         {"dirty_surface", "standard", "tint", "dissolve", "unlit", "water_jet", "particle"})
        EXPECT_TRUE(Material::IsKnownShader(shader)) << shader;
    // Shader names are case-sensitive.
    EXPECT_FALSE(Material::IsKnownShader("Standard"));
}

TEST(MaterialFiles, AGoodFileLoadsEverySection) {
    // Parses text directly, with no file on disk. The second argument becomes the material's name,
    // checked below.
    auto m = MaterialFile::Parse(
        R"({"shader": "dirty_surface", "transparent": true, "floats": {"_Glossiness": 0.25},
        "colors": {"_Color": [1, 0.5, 0], "_Rim": [0, 0, 0, 0.5]}, "vectors": {"_Tiling": [2, 2, 0, 1]},
        "textures": {"_Detail": null}})",
        "materials/car.json");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ((*m)->Name(), "materials/car.json");
    EXPECT_EQ((*m)->Shader(), "dirty_surface");
    EXPECT_TRUE((*m)->Transparent());
    EXPECT_TRUE((*m)->Clone()->Transparent());
    EXPECT_EQ((*m)->GetFloat("_Glossiness"), 0.25f);
    // A colour of three numbers gets an alpha of 1, while "_Rim" gives its own fourth number and
    // keeps 0.5.
    EXPECT_EQ((*m)->GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ((*m)->GetColor("_Rim"), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ((*m)->GetVector("_Tiling"), Vec4(2, 2, 0, 1));
    // A null texture still creates the parameter, so the name is present, unlike one the file
    // never mentions.
    EXPECT_TRUE((*m)->HasParameter("_Detail"));
}

TEST(MaterialFiles, BadFilesAreRefusedWithFilePathAndReason) {
    TempAssets assets;
    // `error` is only the start of the expected message, so a case can leave the end of the
    // wording open. Its form is file, then the path to the value inside the JSON, then the reason.
    struct Case {
        const char* text;
        const char* error;
    };
    // Array positions in the path count from zero, so "/vectors/_V/2" is the third number. The
    // large numbers fail at two different stages: 1e999 does not fit a double and is refused as
    // malformed JSON, while 1e39 fits a double but is above the float limit of about 3.4e38, so it
    // is refused at its own field.
    const Case cases[] = {
        {R"({"shader": "shiny"})", "materials/bad.json: /shader: unknown shader 'shiny'"},
        {R"({"shader": "standard",)", "materials/bad.json: /: malformed JSON"},
        {R"({"floats": {}})", "materials/bad.json: /shader: missing"},
        {R"({"shader": 3})", "materials/bad.json: /shader: expected a shader name"},
        {R"({"shader": "tint", "colour": {}})", "materials/bad.json: /colour: unknown key"},
        {R"({"shader": "water_jet", "transparent": 1})",
         "materials/bad.json: /transparent: expected true or false, got number"},
        {R"({"shader": "tint", "floats": {"_Glow": "high"}})",
         "materials/bad.json: /floats/_Glow: expected a"},
        {R"({"shader": "tint", "colors": {"_Color": [1, 0]}})",
         "materials/bad.json: /colors/_Color: expected an"},
        {R"({"shader": "tint", "vectors": {"_V": [1, 2, "3", 4]}})", "materials/bad.json: /vectors/_V/2:"},
        {R"({"shader": "tint", "textures": []})", "materials/bad.json: /textures: expected an object"},
        {R"({"shader": "tint", "textures": {"_MainTex": "textures/nowhere.png"}})",
         "materials/bad.json: /textures/_MainTex: asset 'textures/nowhere.png' was not found"},
        {R"({"shader": "tint", "textures": {"_MainTex": "../outside.png"}})",
         "materials/bad.json: /textures/_MainTex: asset '../outside.png' leaves the asset folder"},
        {R"([1, 2])", "materials/bad.json: /: expected an object"},
        {R"({"shader": "standard", "floats": {"_Glossiness": 1e999}})",
         "materials/bad.json: /: malformed JSON"},
        {R"({"shader": "standard", "floats": {"_Glossiness": 1e39}})",
         "materials/bad.json: /floats/_Glossiness: 1e+39 is too large for a float"},
        {R"({"shader": "tint", "colors": {"_Color": [1, 0, -1e300]}})",
         "materials/bad.json: /colors/_Color/2: -1e+300 is too large for a float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same name is rewritten for each case. That works because a failed load leaves no
        // result behind that would hide the next text.
        assets.Write("materials/bad.json", c.text);
        auto m = AssetLibrary::Main().LoadMaterial("materials/bad.json");
        ASSERT_FALSE(m.ok());
        EXPECT_TRUE(m.error().starts_with(c.error)) << m.error();
    }
    // For a file that does not exist, only the asset's name is required in the message, not its
    // exact wording.
    auto missing = AssetLibrary::Main().LoadMaterial("materials/absent.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("materials/absent.json"), std::string::npos) << missing.error();
}

TEST(MaterialFiles, TexturesLoadThroughTheLibrary) {
    // Checked before the data folder is swapped. TempAssets leaves the baked root in place, so the
    // mask is still found there while the material comes from the temporary folder.
    if (!TempAssets::Baked("textures/mask_full.png")) GTEST_SKIP() << "the baked masks are not there yet";
    TempAssets assets;
    assets.Write("materials/dirty_car.json",
                 R"({"shader": "dirty_surface", "textures": {"_DirtMask": "textures/mask_full.png"}})");
    auto m = AssetLibrary::Main().LoadMaterial("materials/dirty_car.json");
    ASSERT_TRUE(m.ok()) << m.error();
    auto mask = AssetLibrary::Main().LoadTexture("textures/mask_full.png");
    ASSERT_TRUE(mask.ok()) << mask.error();
    // Compares pointers: the texture the material loaded and the one asked for directly are a
    // single shared object.
    EXPECT_EQ((*m)->GetTexture("_DirtMask"), mask.value());
    auto again = AssetLibrary::Main().LoadMaterial("dirty_car");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), m.value()) << "a bare name is the same asset as its file";
}

// Two cars loaded with one material asset.
class MaterialInstances : public test::EngineFixture {
  protected:
    // The order matters: the material file must exist before LoadText, because the scene names it
    // and a material that can't be loaded makes the scene fail.
    void SetUp() override {
        EngineFixture::SetUp();
        assets_ = std::make_unique<TempAssets>();
        assets_->Write("materials/dirty_car.json",
                       R"({"shader": "dirty_surface", "floats": {"_Glow": 0.5}})");
        LoadText(R"({"objects": [
            {"name": "CarA", "components": [{"type": "MeshRenderer", "material": "materials/dirty_car.json"}]},
            {"name": "CarB", "components": [{"type": "MeshRenderer", "material": "materials/dirty_car.json",
                                             "castShadows": false}]}]})");
        a = Find("CarA")->Get<MeshRenderer>();
        b = Find("CarB")->Get<MeshRenderer>();
    }
    // Undoes SetUp in reverse, so the temporary folder and its roots are still in place while the
    // base fixture cleans up.
    void TearDown() override {
        EngineFixture::TearDown();
        assets_.reset();
    }

    std::unique_ptr<TempAssets> assets_;
    // Found in the loaded scene and not owned here.
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
};

TEST_F(MaterialInstances, EachRendererChangesOnlyItsOwnCopy) {
    ASSERT_EQ(a->SharedMaterial(), b->SharedMaterial());
    EXPECT_FALSE(b->castShadows);
    EXPECT_EQ(a->DrawMaterial(), a->SharedMaterial().get()) << "no copy until one is asked for";

    auto mask = std::make_shared<Texture>(8, 8, "car A mask");
    // The first GetMaterial call makes A's copy and the next one returns it, so the texture and
    // the float end up in the same material.
    a->GetMaterial()->SetTexture("_DirtMask", mask);
    a->GetMaterial()->SetFloat("_Glow", 2);

    EXPECT_EQ(a->GetMaterial()->GetTexture("_DirtMask"), mask);
    EXPECT_EQ(a->GetMaterial(), a->GetMaterial()) << "the copy is made once";
    EXPECT_EQ(a->DrawMaterial(), a->GetMaterial().get());
    // This call makes B's own copy. It is taken from the shared material, which A never changed,
    // so it has no mask and "_Glow" is still 0.5.
    EXPECT_EQ(b->GetMaterial()->GetTexture("_DirtMask"), nullptr);
    EXPECT_EQ(b->GetMaterial()->GetFloat("_Glow"), 0.5f);
    EXPECT_FALSE(a->SharedMaterial()->HasParameter("_DirtMask"));
    EXPECT_EQ(a->SharedMaterial()->GetFloat("_Glow"), 0.5f);
    EXPECT_EQ(a->GetMaterial()->Shader(), "dirty_surface");
}

TEST_F(MaterialInstances, SettingTheSharedMaterialDropsTheCopy) {
    a->GetMaterial()->SetFloat("_Glow", 2);
    // Sets the field by name through the registry. The path is the one already in use, yet
    // assigning it still drops the copy.
    ASSERT_TRUE(Registry::Main().SetField(*a, "material", Value("materials/dirty_car.json")).ok());
    EXPECT_FALSE(a->HasOwnMaterial());
    EXPECT_EQ(a->GetMaterial()->GetFloat("_Glow"), 0.5f);
    // By now the line above has made a new copy, and the field still reads back as the asset's
    // path.
    EXPECT_EQ(Registry::Main().GetField(*a, "material").value(), Value("materials/dirty_car.json"));
}

TEST_F(MaterialInstances, ARendererWithoutMaterialGetsAPlainOneAndAWarning) {
    // With nothing to copy, GetMaterial falls back to a new "standard" material and logs a warning
    // instead of returning null.
    a->SharedMaterial(nullptr);
    ASSERT_NE(a->GetMaterial(), nullptr);
    EXPECT_EQ(a->GetMaterial()->Shader(), "standard");
    EXPECT_TRUE(Log::Contains("MeshRenderer has no material"));
}

TEST_F(MaterialInstances, ASceneNamingABadMaterialIsRefused) {
    assets_->Write("materials/broken.json", R"({"shader": "glass"})");
    // The scene's error must name the scene file and the field, and carry the material file's own
    // message inside it, so that the cause can be found from the one text.
    const std::string error = LoadError(
        R"({"objects": [{"name": "Car", "components": [{"type": "MeshRenderer", "material": "materials/broken.json"}]}]})");
    EXPECT_NE(error.find("test.json"), std::string::npos) << error;
    EXPECT_NE(error.find("material"), std::string::npos) << error;
    EXPECT_NE(error.find("materials/broken.json: /shader: unknown shader 'glass'"), std::string::npos)
        << error;
}

}  // namespace
}  // namespace jw
