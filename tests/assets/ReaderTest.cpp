// The PNG, glTF and WAV readers on hand-made files: what they give back, and the error for each fault,
// which must name the file and the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "AssetFixtures.hpp"
#include "platform/assets/ImageFile.hpp"
#include "platform/assets/MeshFile.hpp"
#include "platform/assets/OggFile.hpp"
#include "platform/assets/WavFile.hpp"

namespace jw::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Each test makes a file's bytes in memory, writes them into the fixture's folder with Write, and
// gives the returned path to a reader. A good file is judged by the data that comes back, a bad
// one by its error text. The tests for bad input run from tables: a BadFile row makes the bytes
// and names the reason the error must contain. For glTF and WAV most rows start as a Fault, a
// small change to otherwise default content, so that one thing is wrong at a time. PNG and Ogg
// rows mostly cut or replace whole files instead.
class ReaderTest : public AssetFileTest {};

// Rows come out bottom first: the PNG's top row (red) is the last row of the data; the half-clear
// middle row shows alpha passes through.
TEST_F(ReaderTest, PngRowsComeOutBottomFirst) {
    const std::vector<uint8_t> red = {255, 0, 0, 255}, green = {0, 255, 0, 128}, blue = {0, 0, 255, 255};
    // Joins four-byte texels in the order given, so the same helper spells out both the input rows
    // and the expected ones.
    const auto rows = [](std::initializer_list<std::vector<uint8_t>> texels) {
        std::vector<uint8_t> bytes;
        for (const auto& texel : texels) bytes.insert(bytes.end(), texel.begin(), texel.end());
        return bytes;
    };
    // Two texels to a row, so each colour pair is one row: 2 x 3 texels x 4 bytes = 24 bytes.
    const std::vector<uint8_t> topFirst = rows({red, red, green, green, blue, blue});
    const Result<ImageData> image = ReadPng(Write("rows.png", BuildPng(2, 3, topFirst)));
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 3);
    // With three rows only the first and last change places; the green row stays in the middle.
    const std::vector<uint8_t> bottomFirst = rows({blue, blue, green, green, red, red});
    EXPECT_EQ(image->rgba, bottomFirst);
}

// One row of a table of bad files. The label only marks which row failed; the reason is a part of
// the error text, not the whole of it.
struct BadFile {
    const char* label;
    // A function rather than the bytes themselves, so each file is built when the loop reaches its
    // row, and a row can carry the content it builds from.
    std::function<std::vector<uint8_t>()> bytes;
    const char* reason;
};

// Takes the bytes by value, so the caller's copy keeps its length. `keep` must not exceed the
// size: resize would then add zeros instead of cutting.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// A valid picture to damage: 4 x 4 texels x 4 bytes = 64 bytes, all 200. Callers take the size
// from a second call, so two calls must give the same length.
std::vector<uint8_t> SmallPng() {
    return BuildPng(4, 4, std::vector<uint8_t>(64, 200));
}

TEST_F(ReaderTest, BadPngsAreRefusedWithFileAndReason) {
    // The cuts count from the end of the file. A PNG closes with an end marker of 12 bytes
    // (length, type and CRC, four each), so dropping 12 leaves the image data whole, while
    // dropping 30 also takes 18 bytes from the chunk before it.
    const std::vector<BadFile> cases = {
        {"text", [] { return std::vector<uint8_t>(5, 'h'); }, "not a PNG"},
        {"empty", [] { return std::vector<uint8_t>{}; }, "not a PNG"},
        {"cut inside the image data", [] { return Cut(SmallPng(), SmallPng().size() - 30); }, "truncated"},
        {"cut before the end marker", [] { return Cut(SmallPng(), SmallPng().size() - 12); }, "truncated"},
        {"baked picture cut in half",
         [] {
             // Read into a local because both the bytes and half their length are needed; this row
             // needs the baked assets on disk.
             const std::vector<uint8_t> bytes = ReadBytes(BakedPath("textures/ground.png"));
             return Cut(bytes, bytes.size() / 2);
         },
         "truncated"},
        {"absurd size", [] { return BuildPngHeader(10000, 10000); }, "unsupported size 10000 x 10000"},
        {"zero size", [] { return BuildPngHeader(0, 16); }, "unsupported size"},
        {"no image data", [] { return BuildPngHeader(16, 16); }, "cannot be decoded"},
    };
    for (const BadFile& c : cases) {
        // Every row overwrites the same file, so the path cannot tell rows apart in a failure
        // message; the label does that.
        const fs::path path = Write("bad.png", c.bytes());
        const Result<ImageData> image = ReadPng(path);
        // ASSERT rather than EXPECT, because the checks below read error(), which has a meaning
        // only for a failed result. It leaves the test, so later rows do not run.
        ASSERT_FALSE(image.ok()) << c.label;
        EXPECT_THAT(image.error(), HasSubstr(path.string())) << c.label;
        EXPECT_THAT(image.error(), HasSubstr(c.reason)) << c.label;
    }
}

// An empty chunk of `type` (12 bytes, its CRC left zero) spliced in after the image header.
std::vector<uint8_t> WithEmptyChunkAfterHeader(std::vector<uint8_t> png, const std::string& type,
                                               bool cutAfter) {
    // 33 is the end of the image header: 8 bytes of signature, then a chunk of 4 (length) + 4
    // (type) + 13 (data) + 4 (CRC) = 25.
    const auto at = png.begin() + 33;
    std::vector<uint8_t> chunk(12, 0);
    // Bytes 0 to 3 are the chunk's length and stay zero, which makes it empty; the type goes in
    // bytes 4 to 7, so it must be exactly four characters.
    std::copy(type.begin(), type.end(), chunk.begin() + 4);
    png.insert(at, chunk.begin(), chunk.end());
    // 33 + 12 = 45 keeps everything up to the end of the new chunk and drops the rest of the
    // picture.
    if (cutAfter) png.resize(45);
    return png;
}

TEST_F(ReaderTest, HostilePngChunksAreRefusedOrHarmless) {
    // The 45-byte file: a signature, a header, and a second, empty header where its size would be.
    const fs::path twoHeaders = Write("two.png", WithEmptyChunkAfterHeader(SmallPng(), "IHDR", true));
    // Pins the layout first: with any other size the next check would be about a different file
    // from the one described.
    ASSERT_EQ(fs::file_size(twoHeaders), 45u);
    EXPECT_THAT(ReadPng(twoHeaders).error(), HasSubstr("a second image header at byte 33"));
    // The same second header with the rest of the picture still behind it, so the refusal cannot
    // come from the file being short.
    const fs::path longer = Write("two-whole.png", WithEmptyChunkAfterHeader(SmallPng(), "IHDR", false));
    EXPECT_THAT(ReadPng(longer).error(), HasSubstr("a second image header"));
    // An empty image data chunk before the real one is valid and decodes to the same picture.
    const Result<ImageData> empty =
        ReadPng(Write("empty-idat.png", WithEmptyChunkAfterHeader(SmallPng(), "IDAT", false)));
    ASSERT_TRUE(empty.ok()) << empty.error();
    // Compared with the untouched picture as the reader gives it, so any effect of the extra chunk
    // on the texels shows.
    EXPECT_EQ(empty->rgba, ReadPng(Write("plain.png", SmallPng()))->rgba);
}

// Opening a pipe that has no writer waits, and /dev/zero has no end, so a reader has to look at
// the kind of file before it opens or reads it. One that did not would hang here rather than fail.
TEST_F(ReaderTest, PipesAndDevicesAreNotRead) {
    const fs::path pipe = dir_ / "pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THAT(ReadPng(pipe).error(), HasSubstr("is not a regular file"));
    EXPECT_THAT(ReadWav("/dev/zero").error(), HasSubstr("is not a regular file"));
    EXPECT_THAT(ReadOgg("/dev/zero").error(), HasSubstr("is not a regular file"));
}

TEST_F(ReaderTest, GlbBuffersComeOnlyFromPlainFilesInTheMeshFolder) {
    fs::create_directories(dir_ / "meshes" / "parts");
    const GlbContent plain;
    // The same valid buffer goes inside and outside the mesh folder, so a refusal can only be
    // about where the file is, not what it holds.
    const std::vector<uint8_t> bin = BuildGlbBuffer(plain);
    for (const fs::path& where : {dir_ / "meshes" / "parts" / "tri.bin", dir_ / "outside.bin"}) {
        // The stream closes at the end of each pass, which puts the bytes on disk before any mesh
        // is read.
        std::ofstream out(where, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    }
    ASSERT_EQ(mkfifo((dir_ / "meshes" / "pipe.bin").c_str(), 0600), 0);
    // The link's own name lies inside the folder but its target does not, so comparing the URI
    // text alone would let it through.
    fs::create_symlink(dir_ / "outside.bin", dir_ / "meshes" / "link.bin");
    struct Case {
        std::string uri;
        // A part of the expected error otherwise.
        std::string reason;  // "" when the mesh loads
    };
    const std::vector<Case> cases = {
        {"parts/tri.bin", ""},
        {"../outside.bin", "outside the mesh file's folder"},
        {"../../../../../../../../etc/passwd", "outside the mesh file's folder"},
        {"/etc/passwd", "meshes/etc/passwd: file not found"},  // a URI is always inside the folder
        {"link.bin", "outside the mesh file's folder"},
        {"pipe.bin", "is not a regular file"},
        {"parts", "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        GlbContent content;
        content.bufferUri = c.uri;
        // The mesh goes in meshes/, the folder its URIs are resolved against; it is rewritten for
        // each case while the buffer files stay.
        const fs::path path = Write("meshes/mesh.glb", BuildGlb(content));
        const Result<MeshData> mesh = ReadGlb(path);
        if (c.reason.empty()) {
            ASSERT_TRUE(mesh.ok()) << mesh.error();
            EXPECT_EQ(mesh->indices.size(), 3u);
        } else {
            ASSERT_FALSE(mesh.ok());
            EXPECT_THAT(mesh.error(), HasSubstr(path.string()));
            EXPECT_THAT(mesh.error(), HasSubstr(c.reason));
            // The error must give the real cause: a buffer that was refused must not be reported
            // as one of the wrong length.
            EXPECT_THAT(mesh.error(), ::testing::Not(HasSubstr("size mismatch")));
        }
    }
}

TEST_F(ReaderTest, MissingFilesAndFoldersAreRefusedByEveryReader) {
    const fs::path missing = dir_ / "nowhere.bin";
    // Compared whole, not by substring: all four readers must give the path and the same words.
    EXPECT_EQ(ReadPng(missing).error(), missing.string() + ": file not found");
    EXPECT_EQ(ReadGlb(missing).error(), missing.string() + ": file not found");
    EXPECT_EQ(ReadWav(missing).error(), missing.string() + ": file not found");
    EXPECT_EQ(ReadOgg(missing).error(), missing.string() + ": file not found");
    // The folder does exist, so it needs a reason of its own rather than "file not found".
    EXPECT_THAT(ReadPng(dir_).error(), HasSubstr("is a folder"));
}

TEST_F(ReaderTest, GlbFlipsVAndKeepsPositionsAndIndices) {
    // The empty braces are default content, a single triangle with all its attributes.
    const Result<MeshData> mesh = ReadGlb(Write("tri.glb", BuildGlb({})));
    ASSERT_TRUE(mesh.ok()) << mesh.error();
    // Exact comparison works because the values are 0 and 1, which floats hold exactly.
    EXPECT_EQ(mesh->positions, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    // glTF's v runs down: (0, 1) in the file is the bottom-left corner, v = 0.
    EXPECT_EQ(mesh->uvs, (std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}}));
    // Unchanged order means the reader keeps the file's winding.
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 1, 2}));
}

// Without NORMAL the reader makes normals on the side that sees the triangle counter-clockwise; in
// left-handed space that is -z for this one (x right, y up, seen from -z).
TEST_F(ReaderTest, GlbWithoutNormalsOrUvsGetsFrontNormalsAndZeroUvs) {
    GlbContent content;
    // Empty lists stand for attributes the file does not have.
    content.normals.clear();
    content.uvs.clear();
    const Result<MeshData> mesh = ReadGlb(Write("bare.glb", BuildGlb(content)));
    ASSERT_TRUE(mesh.ok()) << mesh.error();
    // The edges from the first corner are (1, 0, 0) and (0, 1, 0). Their cross product is (0, 0,
    // 1), so the expected normal is its negative.
    EXPECT_EQ(mesh->normals, std::vector<glm::vec3>(3, glm::vec3(0, 0, -1)));
    EXPECT_EQ(mesh->uvs, std::vector<glm::vec2>(3, glm::vec2(0)));
}

TEST_F(ReaderTest, BadGlbsAreRefusedWithFileAndReason) {
    // A fault edits default content in place, and the loop below turns it into a BadFile row.
    struct Fault {
        const char* label;
        std::function<void(GlbContent&)> change;
        const char* reason;
    };
    // The triangle has vertices 0 to 2, so index 3 is the first one out of range, and it sits at
    // number 2 counting from 0. Positions are a flat list of floats: element 4 is the y of the
    // second vertex. Dropping one index leaves two, which make no triangle.
    const std::vector<Fault> faults = {
        {"index out of range", [](GlbContent& g) { g.indices.back() = 3; },
         "index 3 (number 2 in the list) is out of range"},
        {"no mesh", [](GlbContent& g) { g.mesh = false; }, "contains no mesh"},
        {"no POSITION", [](GlbContent& g) { g.position = false; }, "no POSITION attribute"},
        {"lines", [](GlbContent& g) { g.mode = 1; }, "mode is 1 (lines)"},
        {"triangle strip", [](GlbContent& g) { g.mode = 5; }, "only triangles"},
        {"fewer normals than positions", [](GlbContent& g) { g.normalCount = 2; },
         "mismatched accessor counts: POSITION has 3, NORMAL has 2"},
        {"accessor past its buffer", [](GlbContent& g) { g.positionCount = 1000; },
         "lies outside its buffer"},
        {"broken triangle", [](GlbContent& g) { g.indices.pop_back(); }, "do not make whole triangles"},
        {"NaN position", [](GlbContent& g) { g.positions[4] = NAN; }, "not a finite number"},
    };
    // A binary glTF has a 12-byte header and an 8-byte chunk header, so a cut at 40 falls 20 bytes
    // into the JSON.
    std::vector<BadFile> cases = {
        {"text", [] { return std::vector<uint8_t>(8, '{'); }, "not a binary glTF"},
        {"cut short", [] { return Cut(BuildGlb({}), 40); }, "unreadable glTF"},
    };
    for (const Fault& fault : faults) {
        // Fresh content for each fault, so changes do not add up.
        GlbContent content;
        fault.change(content);
        // Captured by value: the function runs in the next loop, when this pass's content is gone.
        cases.push_back({fault.label, [content] { return BuildGlb(content); }, fault.reason});
    }
    for (const BadFile& c : cases) {
        const fs::path path = Write("bad.glb", c.bytes());
        const Result<MeshData> mesh = ReadGlb(path);
        ASSERT_FALSE(mesh.ok()) << c.label;
        // The colon and space fix the form of the message as path first, then reason.
        EXPECT_THAT(mesh.error(), HasSubstr(path.string() + ": ")) << c.label;
        EXPECT_THAT(mesh.error(), HasSubstr(c.reason)) << c.label;
    }
}

TEST_F(ReaderTest, WavReadsSamplesAndSkipsOtherChunks) {
    WavContent content;
    content.channels = 2;
    content.sampleRate = 22050;
    // Six samples in two channels are three frames. The list holds both ends of the 16-bit range
    // and small values of either sign, so a slip in sign or byte order would show.
    content.samples = {1, -1, 300, -300, 32767, -32768};
    content.extraChunk = true;
    const Result<SoundData> sound = ReadWav(Write("stereo.wav", BuildWav(content)));
    ASSERT_TRUE(sound.ok()) << sound.error();
    EXPECT_EQ(sound->sampleRate, 22050);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->samples, content.samples);
    EXPECT_EQ(sound->Frames(), 3u);
    EXPECT_DOUBLE_EQ(sound->DurationSeconds(), 3.0 / 22050);
}

TEST_F(ReaderTest, BadWavsAreRefusedWithFileAndReason) {
    struct Fault {
        const char* label;
        std::function<void(WavContent&)> change;
        const char* reason;
    };
    // Surround gets 12 samples, two whole frames of six, so only the channel count is at fault.
    // Half a frame changes the channels alone and relies on the default content having an odd
    // number of samples.
    const std::vector<Fault> faults = {
        {"float samples", [](WavContent& w) { w.formatTag = 3; }, "not plain PCM (format tag 3)"},
        {"8-bit", [](WavContent& w) { w.bits = 8; }, "8-bit samples"},
        {"surround", [](WavContent& w) { w.channels = 6, w.samples.resize(12); }, "6 channels"},
        {"data first", [](WavContent& w) { w.dataBeforeFormat = true; }, "before the fmt chunk"},
        {"half a frame", [](WavContent& w) { w.channels = 2; }, "not a whole number of frames"},
    };
    std::vector<BadFile> cases = {
        {"text", [] { return std::vector<uint8_t>(12, 'R'); }, "not a WAV file"},
        {"cut short", [] { return Cut(BuildWav({}), 50); }, "truncated"},
    };
    for (const Fault& fault : faults) {
        WavContent content;
        fault.change(content);
        // By value here too, as the content ends with this pass.
        cases.push_back({fault.label, [content] { return BuildWav(content); }, fault.reason});
    }
    for (const BadFile& c : cases) {
        const fs::path path = Write("bad.wav", c.bytes());
        const Result<SoundData> sound = ReadWav(path);
        ASSERT_FALSE(sound.ok()) << c.label;
        EXPECT_THAT(sound.error(), HasSubstr(path.string() + ": ")) << c.label;
        EXPECT_THAT(sound.error(), HasSubstr(c.reason)) << c.label;
    }
}

// The baked music, the one Ogg Vorbis file, as the sound a reader must refuse once it is damaged.
std::vector<uint8_t> BakedOgg() {
    return ReadBytes(BakedPath("sounds/music_loop.ogg"));
}

// Where the last Ogg page starts: cutting there leaves whole pages but no end of stream.
size_t LastPageStart(const std::vector<uint8_t>& ogg) {
    // The array also holds a closing zero, so the search below stops at capture + 4 to match just
    // the four letters.
    const char capture[] = "OggS";
    // find_end gives the last match, or the end of the data if there is none; a cut there would
    // remove nothing.
    const auto last = std::find_end(ogg.begin(), ogg.end(), capture, capture + 4);
    return static_cast<size_t>(last - ogg.begin());
}

TEST_F(ReaderTest, BadOggsAreRefusedWithFileAndReason) {
    // An Ogg page header has 27 bytes before its segment table, so keeping 10 bytes of the last
    // page cuts inside it. The first page of a Vorbis stream is 27 + 1 + 30 = 58 bytes, so a cut
    // at 58 keeps that page whole and loses all that follows.
    const std::vector<BadFile> cases = {
        {"text", [] { return std::vector<uint8_t>(40, 'O'); }, "not an Ogg Vorbis file"},
        {"empty", [] { return std::vector<uint8_t>{}; }, "not an Ogg Vorbis file"},
        {"a WAV file", [] { return BuildWav({}); }, "not an Ogg Vorbis file"},
        {"cut in half", [] { return Cut(BakedOgg(), BakedOgg().size() / 2); }, "truncated"},
        {"cut inside a page header", [] { return Cut(BakedOgg(), LastPageStart(BakedOgg()) + 10); },
         "cut inside its header"},
        {"last page missing", [] { return Cut(BakedOgg(), LastPageStart(BakedOgg())); },
         "stops before its last page"},
        {"headers only", [] { return Cut(BakedOgg(), 58); }, "truncated"},
        {"an Ogg page of something else",
         [] {
             // Capture pattern, version 0, and flags 0x06: first page (2) and last page (4) of its
             // stream at once.
             std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, 0x06};
             // Zeros for position, serial number, page number and checksum: 6 + 8 + 4 + 4 + 4 =
             // 26, which puts the segment count next.
             page.resize(26, 0);
             page.push_back(1);  // one segment
             page.push_back(8);  // of eight bytes
             // Exactly the eight bytes promised above, so the page is complete and only its
             // content is not Vorbis.
             for (char c : std::string("notvorbi")) page.push_back(static_cast<uint8_t>(c));
             return page;
         },
         "not an Ogg Vorbis file"},
    };
    for (const BadFile& c : cases) {
        const fs::path path = Write("bad.ogg", c.bytes());
        const Result<SoundData> sound = ReadOgg(path);
        ASSERT_FALSE(sound.ok()) << c.label;
        EXPECT_THAT(sound.error(), HasSubstr(path.string() + ": ")) << c.label;
        EXPECT_THAT(sound.error(), HasSubstr(c.reason)) << c.label;
    }
}

}  // namespace
}  // namespace jw::test
