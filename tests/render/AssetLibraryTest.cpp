// The asset library: baked assets by name, one shared copy each, names that would leave the asset
// folders refused, and broken files reported by name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TempAssets.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/Texture.hpp"

namespace jw {
namespace {

using test::TempAssets;

// Each loader as "load this name, tell me the error or nothing".
struct Loader {
    // Used only to name the loader in a failure trace.
    const char* kind;
    std::function<std::string(std::string_view)> load;
};

template <typename T>
std::string ErrorOf(const Result<std::shared_ptr<T>>& r) {
    // An empty string means success, so a loader that failed with an empty message would pass for
    // one that worked.
    return r.ok() ? std::string() : r.error();
}

// The order matters: the broken-file cases pick their loader by its index here, 0 for meshes, 1
// for textures, 2 for sounds and 3 for materials.
const Loader kLoaders[] = {
    {"mesh", [](std::string_view n) { return ErrorOf(AssetLibrary::Main().LoadMesh(n)); }},
    {"texture", [](std::string_view n) { return ErrorOf(AssetLibrary::Main().LoadTexture(n)); }},
    {"audio", [](std::string_view n) { return ErrorOf(AssetLibrary::Main().LoadAudio(n)); }},
    {"material", [](std::string_view n) { return ErrorOf(AssetLibrary::Main().LoadMaterial(n)); }},
};

class AssetLibraryTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for every test, so each one has its own TempAssets.
    TempAssets assets;
};

TEST_F(AssetLibraryTest, LoadsBakedMeshesInTextureSpace) {
    for (const char* name : {"meshes/quad.glb", "meshes/uv_sphere.glb"}) {
        SCOPED_TRACE(name);
        // A skip returns from the whole test, so one missing mesh also leaves out the sphere check
        // after the loop.
        if (!TempAssets::Baked(name)) GTEST_SKIP() << name << " is not baked yet";
        auto mesh = AssetLibrary::Main().LoadMesh(name);
        ASSERT_TRUE(mesh.ok()) << mesh.error();
        const Mesh& m = *mesh.value();
        EXPECT_EQ(m.name, name);
        ASSERT_GT(m.TriangleCount(), 0u);
        // These sizes are asserted, not just expected, because the loop below uses a position's
        // index for the normals and uvs too.
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (size_t i = 0; i < m.positions.size(); ++i) {
            EXPECT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-3f) << "vertex " << i;
            EXPECT_GE(m.uvs[i].x, -1e-4f);
            EXPECT_LE(m.uvs[i].y, 1.0f + 1e-4f);
        }
    }
    // The sphere's uvs climb with height: v = 0 at the bottom pole, as the dirt masks are laid out.
    auto sphere = AssetLibrary::Main().LoadMesh("meshes/uv_sphere.glb");
    ASSERT_TRUE(sphere.ok());
    const Mesh& s = *sphere.value();
    // Both searches start at vertex 0 and move on a strict comparison, so among vertices of equal
    // height the first one is kept.
    size_t lowest = 0, highest = 0;
    for (size_t i = 0; i < s.positions.size(); ++i) {
        if (s.positions[i].y < s.positions[lowest].y) lowest = i;
        if (s.positions[i].y > s.positions[highest].y) highest = i;
    }
    EXPECT_LT(s.uvs[lowest].y, s.uvs[highest].y);
}

TEST_F(AssetLibraryTest, LoadsBakedTexturesAndSounds) {
    if (!TempAssets::Baked("textures/mask_full.png") || !TempAssets::Baked("sounds/click.wav"))
        GTEST_SKIP() << "the baked assets are not there yet";
    auto mask = AssetLibrary::Main().LoadTexture("textures/mask_full.png");
    ASSERT_TRUE(mask.ok()) << mask.error();
    const Texture& t = *mask.value();
    EXPECT_EQ(t.Name(), "textures/mask_full.png");
    ASSERT_GT(t.Width(), 0);
    // Four bytes for each pixel. The width is widened before the multiplication, so the product is
    // computed in size_t and not in int.
    EXPECT_EQ(t.Bytes().size(), static_cast<size_t>(t.Width()) * t.Height() * 4);
    // A full mask is dirty everywhere: green at 1.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {t.Width() - 1, t.Height() - 1}, {t.Width() / 2, t.Height() / 3}})
        EXPECT_EQ(t.GetPixel(x, y).g, 1.0f) << x << "," << y;
    // A texture fresh from disk has not been uploaded yet, so its first upload must cover the
    // whole image.
    EXPECT_TRUE(t.NeedsFullUpload());

    auto click = AssetLibrary::Main().LoadAudio("sounds/click.wav");
    ASSERT_TRUE(click.ok()) << click.error();
    EXPECT_EQ(click.value()->Name(), "sounds/click.wav");
    EXPECT_GT(click.value()->SampleRate(), 0);
    EXPECT_GT(click.value()->Duration(), 0.0f);
    EXPECT_LT(click.value()->Duration(), 2.0f);
}

TEST_F(AssetLibraryTest, HandsOutOneSharedCopyUntilCleared) {
    assets.Write("materials/plain.json", R"({"shader": "unlit"})");
    auto first = AssetLibrary::Main().LoadMaterial("materials/plain.json");
    auto second = AssetLibrary::Main().LoadMaterial("materials/plain.json");
    ASSERT_TRUE(first.ok() && second.ok());
    // Compares the pointers, not the contents: both calls must hand out the same object.
    EXPECT_EQ(first.value(), second.value());
    AssetLibrary::Main().Clear();
    auto third = AssetLibrary::Main().LoadMaterial("materials/plain.json");
    ASSERT_TRUE(third.ok());
    // The first pointer still keeps the old material alive, so the new one cannot reuse its
    // address and the comparison is reliable.
    EXPECT_NE(third.value(), first.value());

    // Kept behind the material checks, which need no baked file and have already run when this
    // skips.
    if (!TempAssets::Baked("meshes/quad.glb")) GTEST_SKIP() << "meshes/quad.glb is not baked yet";
    auto mesh = AssetLibrary::Main().LoadMesh("meshes/quad.glb");
    ASSERT_TRUE(mesh.ok()) << mesh.error();
    EXPECT_EQ(AssetLibrary::Main().LoadMesh("meshes/quad.glb").value(), mesh.value());
}

TEST_F(AssetLibraryTest, RefusesNamesOutsideTheAssetFolders) {
    // A file that does exist, so only the name's form can be what is refused.
    assets.Write("inside.png", "x");
    const std::string absolute = (assets.Root() / "inside.png").string();
    struct Case {
        std::string name;
        const char* why;
    };
    // In the second case ".." first returns from textures to the root and the next one climbs out
    // of it. The three URL forms include one without slashes, so a scheme alone is enough for a
    // refusal.
    const Case cases[] = {
        {"../x", "leaves the asset folder"},
        {"textures/../../inside.png", "leaves the asset folder"},
        {absolute, "is an absolute path"},
        {"file://" + absolute, "is a URL"},
        {"file:inside.png", "is a URL"},
        {"https://example.com/x.png", "is a URL"},
        {"", "empty asset name"},
    };
    // Every loader gets every name, 28 pairs in all, so no asset kind can miss the name check.
    for (const Loader& loader : kLoaders)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(loader.kind) + " '" + c.name + "'");
            const std::string error = loader.load(c.name);
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
}

TEST_F(AssetLibraryTest, ReportsMissingAndBrokenFilesByName) {
    // The lengths are given because the headers contain zero bytes. Built from the bare literal,
    // this string would stop at the first zero and hold 5 bytes instead of 8.
    assets.Write("meshes/cut.glb", std::string("glTF\x02\x00\x00\x00", 8));
    assets.Write("textures/cut.png", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16));
    assets.Write("sounds/cut.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    // Complete but not a sound at all, unlike the cut files, which start with a proper header and
    // then end.
    assets.Write("sounds/text.wav", "this is not a sound");
    struct Case {
        size_t loader;
        const char* name;
    };
    const Case cases[] = {
        {0, "meshes/missing.glb"},     {1, "textures/missing.png"}, {2, "sounds/missing.wav"},
        {3, "materials/missing.json"}, {0, "meshes/cut.glb"},       {1, "textures/cut.png"},
        {2, "sounds/cut.wav"},         {2, "sounds/text.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = kLoaders[c.loader].load(c.name);
        ASSERT_FALSE(error.empty());
        // The message must carry the asset's name, so that a failed load can be traced to its
        // file.
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
    }
    // Fixed on disk, it loads on the next try: failures are not kept.
    assets.Write("materials/missing.json", R"({"shader": "unlit"})");
    // This name failed in the loop above as a missing file. An empty result now means that the
    // library tried the disk again.
    EXPECT_EQ(kLoaders[3].load("materials/missing.json"), "");
}

}  // namespace
}  // namespace jw
