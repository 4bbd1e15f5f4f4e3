// The baked pictures and sounds as the engine reads them, the manifest, and the baker's determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "AssetFixtures.hpp"
#include "platform/assets/AssetLibrary.hpp"
#include "platform/assets/ImageFile.hpp"
#include "platform/assets/OggFile.hpp"
#include "platform/assets/WavFile.hpp"
#include "platform/audio/AudioClip.hpp"

namespace jw::test {
namespace {

namespace fs = std::filesystem;

// A failed read is recorded without stopping the test and gives an empty picture, so tests that
// index texels depend on the file being there. The error text is only evaluated when the
// expectation fails.
ImageData Picture(const std::string& path) {
    Result<ImageData> image = ReadPng(BakedPath(path));
    EXPECT_TRUE(image.ok()) << image.error();
    return image.ok() ? std::move(image).value() : ImageData{};
}

// Needs x and y inside the picture; nothing is checked here. With a width of 4, texel (1, 2)
// starts at byte (2 * 4 + 1) * 4 = 36. A byte of 255 gives exactly 1.0f, which the exact
// comparisons below rely on.
glm::vec4 Texel(const ImageData& image, int x, int y) {
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Adds up in double because a 512 x 512 picture has 262144 terms, enough for float rounding to
// show. Alpha is ignored. An empty picture gives 0 / 0, a NaN, and the comparisons made on it then
// fail.
glm::vec3 MeanColour(const ImageData& image) {
    glm::dvec3 sum(0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) sum += glm::dvec3(glm::vec3(Texel(image, x, y)));
    }
    return glm::vec3(sum / double(image.width * image.height));
}

// The weights add up to 1, so a grey keeps its own value. They are applied to the stored values
// directly, without undoing any gamma curve.
float Luminance(glm::vec3 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Scenes refer to these by name.
const std::map<std::string, std::pair<int, int>> kPictures = {
    {"textures/ground.png", {512, 512}},        {"textures/wall.png", {512, 512}},
    {"textures/clean_paint.png", {512, 512}},   {"textures/clean_metal.png", {512, 512}},
    {"textures/clean_wood.png", {512, 512}},    {"textures/clean_stone.png", {512, 512}},
    {"textures/dirt_mud.png", {512, 512}},      {"textures/dirt_grime.png", {512, 512}},
    {"textures/dirt_rust.png", {512, 512}},     {"textures/dirt_droppings.png", {512, 512}},
    {"textures/dirt_moss.png", {512, 512}},     {"textures/mask_full.png", {256, 256}},
    {"textures/mask_blotches.png", {256, 256}}, {"textures/mask_streaks.png", {256, 256}},
    {"textures/mask_half.png", {256, 256}},     {"textures/mask_sparse.png", {256, 256}},
    {"textures/brush_hard.png", {128, 128}},    {"textures/brush_soft.png", {128, 128}},
    {"textures/noise.png", {256, 256}},         {"sprites/white.png", {4, 4}},
};
// Bare names: users add "sprites/" and ".png". sprites/white.png is kept out because it is opaque
// right into its corners, which the transparent-corner check would reject.
const char* const kSprites[] = {"button",       "button_round",  "pause",         "pressure_on",
                                "pressure_off", "change_gun",    "rotate_nozzle", "coin",
                                "lock",         "joystick_base", "joystick_knob", "bar_frame",
                                "bar_fill",     "panel",         "confetti",      "droplet"};

TEST(BakedPictures, HaveTheSizesScenesExpect) {
    for (const auto& [path, size] : kPictures) {
        const ImageData image = Picture(path);
        EXPECT_EQ(image.width, size.first) << path;
        EXPECT_EQ(image.height, size.second) << path;
    }
}

// Compares averages over whole pictures, three dirts against four surfaces. A surface of luminance
// 0.7 needs dirt below 0.45.
TEST(BakedPictures, DirtIsDarkerThanEveryCleanSurfaceAndTinted) {
    const char* const clean[] = {"paint", "metal", "wood", "stone"};
    const glm::vec3 mud = MeanColour(Picture("textures/dirt_mud.png"));
    const glm::vec3 grime = MeanColour(Picture("textures/dirt_grime.png"));
    const glm::vec3 moss = MeanColour(Picture("textures/dirt_moss.png"));
    for (const char* name : clean) {
        const float bright = Luminance(MeanColour(Picture(std::string("textures/clean_") + name + ".png")));
        for (const glm::vec3& dirt : {mud, grime, moss}) EXPECT_GT(bright - Luminance(dirt), 0.25f) << name;
    }
    EXPECT_TRUE(mud.r > mud.g && mud.g > mud.b) << "mud is brown";
    EXPECT_TRUE(moss.g > moss.r && moss.g > moss.b) << "moss is green";
}

// Tiling pictures continue across their edges about as smoothly as between neighbouring texels.
TEST(BakedPictures, MaterialsTile) {
    for (const char* name : {"ground", "wall", "clean_paint", "clean_metal", "clean_wood", "clean_stone",
                             "dirt_mud", "dirt_grime", "dirt_moss", "noise"}) {
        const ImageData image = Picture(std::string("textures/") + name + ".png");
        // One index runs along both the rows and the columns below, so the pictures must be
        // square. The sizes in kPictures hold them to that.
        const int w = image.width, h = image.height;
        double wrap = 0, inside = 0;
        for (int i = 0; i < w; ++i) {
            // The first and last rows, and the first and last columns, lie side by side when the
            // picture repeats; their differences measure the seam.
            wrap += glm::length(Texel(image, i, 0) - Texel(image, i, h - 1)) +
                    glm::length(Texel(image, 0, i) - Texel(image, w - 1, i));
            // The same measure across the middle, rows 256 and 255 of a 512 picture, shows how
            // much neighbouring texels normally differ in this material.
            inside += glm::length(Texel(image, i, h / 2) - Texel(image, i, h / 2 - 1)) +
                      glm::length(Texel(image, w / 2, i) - Texel(image, w / 2 - 1, i));
        }
        // The slack, 10.24 for a width of 512, lets a nearly flat picture pass. Without it, a
        // picture with no difference at either place would fail on 0 < 0.
        EXPECT_LT(wrap, 2 * inside + 0.02 * w) << name;
    }
}

// Averages the green channel, which equals the share of dirty texels when the bytes are only 0 or
// 255. An empty mask gives NaN and fails both range checks.
double Coverage(const ImageData& mask) {
    double dirty = 0;
    for (size_t i = 0; i < mask.rgba.size(); i += 4) dirty += mask.rgba[i + 1] / 255.0;
    return dirty / double(mask.rgba.size() / 4);
}

TEST(BakedPictures, MasksAreGreenWhereDirtyAndNothingElse) {
    // The lowest and highest coverage allowed, ends included. Equal ends demand an exact value,
    // which works because 32768 / 65536 is exactly 0.5 in binary.
    const std::pair<const char*, std::pair<double, double>> masks[] = {
        {"mask_full", {1.0, 1.0}},     {"mask_half", {0.5, 0.5}},    {"mask_sparse", {0.39, 0.41}},
        {"mask_blotches", {0.3, 0.7}}, {"mask_streaks", {0.3, 0.7}},
    };
    for (const auto& [name, range] : masks) {
        const ImageData mask = Picture(std::string("textures/") + name + ".png");
        // These are assertions, so a broken mask stops the test at its first bad texel instead of
        // reporting thousands of them.
        for (size_t i = 0; i < mask.rgba.size(); i += 4) {
            ASSERT_EQ(mask.rgba[i], 0) << name;
            ASSERT_TRUE(mask.rgba[i + 1] == 0 || mask.rgba[i + 1] == 255) << name;
            ASSERT_EQ(mask.rgba[i + 2], 0) << name;
            ASSERT_EQ(mask.rgba[i + 3], 255) << name;
        }
        EXPECT_GE(Coverage(mask), range.first) << name;
        EXPECT_LE(Coverage(mask), range.second) << name;
    }
    // Rows go up from the bottom: the dirty half is v < 0.5.
    const ImageData half = Picture("textures/mask_half.png");
    // In a mask 256 high, rows 0 and 127 must be dirty and rows 128 and 255 clean. Testing both
    // sides of the border catches a flipped picture as well as a border one row off.
    EXPECT_EQ(Texel(half, 10, 0).g, 1.0f);
    EXPECT_EQ(Texel(half, 10, half.height / 2 - 1).g, 1.0f);
    EXPECT_EQ(Texel(half, 10, half.height / 2).g, 0.0f);
    EXPECT_EQ(Texel(half, 10, half.height - 1).g, 0.0f);
}

TEST(BakedPictures, BrushesAreWhiteDiscsWithHardAndSoftEdges) {
    for (const char* name : {"brush_hard", "brush_soft"}) {
        const ImageData brush = Picture(std::string("textures/") + name + ".png");
        const int c = brush.width / 2;
        EXPECT_GE(Texel(brush, c, c).a, 0.98f) << name;
        EXPECT_EQ(Texel(brush, 0, 0).a, 0.0f) << name;
        // Near the left edge the colour must still be white, whatever the alpha there, because
        // filtering can mix the colour of faint texels into their neighbours.
        EXPECT_EQ(glm::vec3(Texel(brush, 3, c)), glm::vec3(1)) << name;
        // Starts at the highest possible alpha, so the centre texel passes and later ones may only
        // stay level or fall towards the right edge.
        float previous = 1;
        for (int x = c; x < brush.width; ++x) {
            EXPECT_LE(Texel(brush, x, c).a, previous) << name << " grows outwards at " << x;
            previous = Texel(brush, x, c).a;
        }
    }
    // 40 of the 64 texels from centre to edge: the hard brush must still be fully opaque this far
    // out.
    EXPECT_EQ(Texel(Picture("textures/brush_hard.png"), 64 + 40, 64).a, 1.0f);
    // Halfway to the edge the soft brush must be part way through its fade; a hard disc would give
    // 1 or 0 here.
    const float softHalfway = Texel(Picture("textures/brush_soft.png"), 64 + 32, 64).a;
    EXPECT_GT(softHalfway, 0.2f);
    EXPECT_LT(softHalfway, 0.8f);
}

// A flat histogram: a dissolve threshold sweeping 0 to 1 uncovers the surface at an even pace.
TEST(BakedPictures, DissolveNoiseIsGreyWithEvenlySpreadLevels) {
    const ImageData noise = Picture("textures/noise.png");
    std::vector<int> bins(16, 0);
    for (size_t i = 0; i < noise.rgba.size(); i += 4) {
        ASSERT_TRUE(noise.rgba[i] == noise.rgba[i + 1] && noise.rgba[i] == noise.rgba[i + 2]);
        // Sixteen levels share a bin: level 37 lands in bin 2.
        ++bins[noise.rgba[i] / 16];
    }
    // A share may run from 0.0575 to 0.0675, which for 65536 texels is 4096 give or take 327.
    for (int count : bins) EXPECT_NEAR(count / double(noise.rgba.size() / 4), 1.0 / 16, 0.005);
}

TEST(BakedPictures, SpritesHaveTransparentSurroundsAndVisibleContent) {
    for (const char* name : kSprites) {
        const ImageData sprite = Picture(std::string("sprites/") + name + ".png");
        // Must stop here on an empty sprite, since the corner lookup that follows would read
        // outside it.
        ASSERT_GT(sprite.width, 0) << name;
        EXPECT_EQ(Texel(sprite, 0, 0).a, 0.0f) << name;
        // The highest alpha anywhere in the sprite. One texel above 128, about half opaque, is
        // enough to count as visible.
        uint8_t opaque = 0;
        for (size_t i = 3; i < sprite.rgba.size(); i += 4) opaque = std::max(opaque, sprite.rgba[i]);
        EXPECT_GT(opaque, 128) << name << " shows nothing";
    }
    const ImageData white = Picture("sprites/white.png");
    // Covers alpha as well as colour. An empty picture would satisfy all_of, but Picture has
    // already recorded a failure by then.
    EXPECT_TRUE(std::all_of(white.rgba.begin(), white.rgba.end(), [](uint8_t b) { return b == 255; }));
}

// File names are relative to the sounds folder and both length limits are inclusive. The loops
// flag switches on the check of the join between end and start.
struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
    bool loops;
};

// The music is Ogg Vorbis, the rest PCM: both decode to 44.1 kHz samples, loops meet without a click.
TEST(BakedSounds, AreAt44kHzWithTheirLengthsAndSeamlessLoops) {
    const SoundCase sounds[] = {{"water_spray_loop.wav", 1.9, 2.1, true},
                                {"fanfare.wav", 0.8, 3.0, false},
                                {"click.wav", 0.005, 0.2, false},
                                {"coin.wav", 0.1, 1.0, false},
                                {"music_loop.ogg", 7.9, 8.1, true}};
    for (const SoundCase& c : sounds) {
        const std::string name = c.file;
        const fs::path path = BakedPath("sounds/" + name);
        // Both readers return the same type, so the checks below serve both formats. The extension
        // alone picks the reader.
        const Result<SoundData> sound = name.ends_with(".ogg") ? ReadOgg(path) : ReadWav(path);
        ASSERT_TRUE(sound.ok()) << sound.error();
        EXPECT_EQ(sound->sampleRate, 44100) << c.file;
        EXPECT_GE(sound->DurationSeconds(), c.minSeconds) << c.file;
        EXPECT_LE(sound->DurationSeconds(), c.maxSeconds) << c.file;
        const auto& s = sound->samples;
        int peak = 0;
        std::vector<int> steps;
        for (size_t i = 0; i < s.size(); ++i) {
            // Widened to int first: -32768 becomes 32768, which int16_t cannot hold, and so counts
            // as clipping.
            peak = std::max(peak, std::abs(int(s[i])));
            if (i > 0) steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        }
        EXPECT_GT(peak, 8000) << c.file << " is nearly silent";
        EXPECT_LT(peak, 32767) << c.file << " clips";
        // Limited to mono, because with interleaved channels the last and first samples would
        // belong to different channels, and the steps would compare channels too.
        if (c.loops && sound->channels == 1) {
            std::sort(steps.begin(), steps.end());
            // The step that about 99.9% of the steps do not exceed. A 2 s clip has 88199 steps, so
            // this is index 88110, with 88 steps above it. Using the largest step instead would
            // let one stray jump excuse a click.
            const int usual = steps[steps.size() * 999 / 1000];
            EXPECT_LE(std::abs(int(s.back()) - int(s.front())), usual)
                << c.file << " clicks at its loop point";
        }
    }
}

// The headless game's silent audio times clips by their length, so the compressed music must decode to
// exactly the frames that were baked (8 s), through the same loader the scenes use.
TEST(BakedSounds, TheMusicLoadsAsAClipOfItsExactLength) {
    AssetLibrary::Main().Clear();
    // The path is relative, without BakedPath, as a scene would write it.
    const Result<AudioClipPtr> music = AssetLibrary::Main().LoadAudio("sounds/music_loop.ogg");
    ASSERT_TRUE(music.ok()) << music.error();
    EXPECT_EQ(music.value()->SampleRate(), 44100);
    EXPECT_EQ(music.value()->Channels(), 1);
    // 352800 frames exactly. The range in the test above would let through up to 4410 frames too
    // many or too few.
    EXPECT_EQ(music.value()->FrameCount(), 8u * 44100u);
    EXPECT_FLOAT_EQ(music.value()->Duration(), 8.0f);
    AssetLibrary::Main().Clear();
}

TEST(BakedManifest, ListsEveryFileWithItsKindAndSize) {
    std::ifstream in(BakedPath("manifest.json"));
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // next assertion reports.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(manifest.is_discarded());
    std::set<std::string> listed;
    const std::set<std::string> kinds = {"texture", "mask", "brush", "mesh", "sound", "sprite", "material"};
    for (const auto& file : manifest["files"]) {
        const std::string path = file["path"];
        listed.insert(path);
        // A listed file that is not on disk makes file_size throw, which also fails the test.
        EXPECT_EQ(file["bytes"].get<uintmax_t>(), fs::file_size(BakedPath(path))) << path;
        EXPECT_TRUE(kinds.count(file["kind"])) << path;
    }
    std::set<std::string> present;
    for (const auto& entry : fs::recursive_directory_iterator(BakedPath(""))) {
        // Forward slashes on any platform, to match the manifest's paths and the prefix test
        // below.
        const std::string path = fs::relative(entry.path(), BakedPath("")).generic_string();
        // The scene generator writes its scenes beside the baker's output; they are not the baker's.
        const bool generated = path.rfind("scenes/", 0) == 0;
        if (entry.is_regular_file() && path != "manifest.json" && path != "bake.stamp" && !generated)
            present.insert(path);
    }
    // Works in both directions: a file left out of the manifest fails, and so does an entry
    // without a file.
    EXPECT_EQ(listed, present);
    // The sets would still be equal if a picture were absent from both, so the names scenes use
    // are looked up as well.
    for (const auto& [path, size] : kPictures) EXPECT_TRUE(listed.count(path)) << path;
    for (const char* name : kSprites)
        EXPECT_TRUE(listed.count(std::string("sprites/") + name + ".png")) << name;
    for (const char* name :
         {"water_spray_loop.wav", "fanfare.wav", "click.wav", "coin.wav", "music_loop.ogg"})
        EXPECT_TRUE(listed.count(std::string("sounds/") + name)) << name;
}

// A path given by the build takes precedence; otherwise the baker is found from the baked folder's
// place in the build tree.
fs::path Baker() {
#ifdef JETWASH_BAKER
    return JETWASH_BAKER;
#else
    // The build puts the baker beside the baked folder's parent, under tools/bake.
    return BakedPath("").parent_path().parent_path() / "tools" / "bake" / "jetwash_bake";
#endif
}

// Gives the test its own suite name while keeping the fixture's fresh temporary folder, which
// holds both runs.
class BakerRun : public AssetFileTest {};

TEST_F(BakerRun, BakingTwiceGivesIdenticalBytes) {
    ASSERT_TRUE(fs::exists(Baker())) << "no baker at " << Baker();
    for (const char* run : {"first", "second"}) {
        // The quotes keep paths with spaces in one piece. Only standard output is discarded, so
        // the baker's error messages still show.
        const std::string command =
            "\"" + Baker().string() + "\" \"" + (dir_ / run).string() + "\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "first")) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), dir_ / "first");
        const std::vector<uint8_t> first = ReadBytes(entry.path());
        EXPECT_EQ(first, ReadBytes(dir_ / "second" / relative)) << relative;
        // Also compares with the folder the build baked, so output that depends on the target
        // folder or on the time of the run would show up.
        EXPECT_EQ(first, ReadBytes(BakedPath(relative.string()))) << relative << " differs from the build's";
        ++compared;
    }
    // Guards against passing on nothing: if the first run wrote no files, the loop above would
    // compare none and report no failure.
    EXPECT_GT(compared, 50u);
}

}  // namespace
}  // namespace jw::test
