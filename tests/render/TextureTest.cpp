// Texture: pixel blocks in texture space (row 0 at the bottom), byte rounding, and the rectangles
// handed to the renderer for upload.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/log/Log.hpp"
#include "platform/render/Texture.hpp"

namespace jw {
namespace {

// The colours differ in red alone, so a texel that lands in the wrong place breaks a comparison.
// Red is the index cast to a byte and would repeat after 256 colours; the largest block asked for
// is 8 x 6 = 48.
std::vector<Color> Numbered(int count) {
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i)
        colors.push_back({Texture::FromByte(static_cast<uint8_t>(i)), Texture::FromByte(64), 1, 1});
    return colors;
}

TEST(TextureBlocks, RowZeroIsTheBottomRowOfTheBytes) {
    Texture t(4, 3, "layout");
    t.SetPixel(1, 0, {1, 0, 0, 1});
    t.SetPixel(2, 2, {0, 1, 0, 1});
    const auto& b = t.Bytes();
    // Pixel (x, y) sits at (y * width + x) * 4: the bottom row comes first.
    EXPECT_EQ(b[(0 * 4 + 1) * 4 + 0], 255);
    EXPECT_EQ(b[(2 * 4 + 2) * 4 + 1], 255);
    EXPECT_EQ(t.GetPixel(1, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t.GetPixel(2, 2), (Color{0, 1, 0, 1}));
}

TEST(TextureBlocks, BlocksGoRowByRowFromTheBottomLeft) {
    struct Case {
        int x, y, w, h;
    };
    for (const Case c : {Case{0, 0, 8, 6}, Case{2, 1, 3, 4}, Case{7, 5, 1, 1}, Case{0, 5, 8, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        Texture t(8, 6, "block");
        const std::vector<Color> colors = Numbered(c.w * c.h);
        t.SetPixels(c.x, c.y, c.w, c.h, colors);
        EXPECT_EQ(t.GetPixels(c.x, c.y, c.w, c.h), colors);
        // The first colour is the block's bottom-left corner; the w-th starts the row above it.
        EXPECT_EQ(t.GetPixel(c.x, c.y), colors.front());
        // A block one row high has no row above its first, and colors[c.w] would then read past
        // the end: for 8 x 1 the vector holds indices 0 to 7.
        if (c.h > 1) {
            EXPECT_EQ(t.GetPixel(c.x, c.y + 1), colors[c.w]);
        }
        EXPECT_EQ(t.GetPixel(c.x + c.w - 1, c.y + c.h - 1), colors.back());
    }
}

TEST(TextureBlocks, ChannelsRoundToTheNearestByte) {
    struct Case {
        float in;
        uint8_t byte;
    };
    // Input is clamped to 0..1, NaN counts as 0, and the rest is scaled by 255 and rounded: 0.998
    // gives 254.49 and so 254, while 0.5 gives 127.5, a tie that goes to the even 128.
    const Case cases[] = {
        {242.0f / 255.0f, 242},
        {0.5f, 128},
        {0.0f, 0},
        {1.0f, 255},
        {1.0f / 255.0f, 1},
        {-0.3f, 0},
        {1.7f, 255},
        {0.998f, 254},
        {std::nanf(""), 0},
        {0.4999f / 255.0f, 0},
    };
    Texture t(1, 1, "rounding");
    for (const Case c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Texture::ToByte(c.in), c.byte);
        t.SetPixel(0, 0, {c.in, c.in, c.in, c.in});
        EXPECT_EQ(t.Bytes()[0], c.byte);
        // What comes back reads as the same byte again: a read-modify-write never drifts.
        EXPECT_EQ(Texture::ToByte(t.GetPixel(0, 0).r), c.byte);
    }
    t.SetPixel(0, 0, {242.0f / 255.0f, 0, 0, 1});
    EXPECT_EQ(t.GetPixel(0, 0).r, 242.0f / 255.0f);
    // Across the whole range, halves included, the same as clamping and std::nearbyint.
    for (int i = 0; i <= 255 * 64; ++i) {
        // v * 255 is about i / 64, so the loop moves in steps of 1/64 of a byte and meets the
        // ties, such as i = 96 for 1.5, as well as the values on both sides. std::nearbyint sends
        // ties to the even byte in the default rounding mode.
        const float v = static_cast<float>(i) / (255.0f * 64.0f);
        ASSERT_EQ(Texture::ToByte(v), static_cast<uint8_t>(std::nearbyint(v * 255.0f))) << v;
    }
}

TEST(TextureBlocks, OutOfRangeAccessIsRefusedAndNamed) {
    struct Case {
        const char* what;
        int x, y, w, h;
    };
    // The 2 x 2 rows stick out by one texel, as in 15 + 2 = 17 against 16. In the last row x + w
    // exceeds the int range, so the bounds check has to refuse it without relying on that sum.
    const Case cases[] = {
        {"left of the texture", -1, 0, 2, 2},     {"below the texture", 0, -1, 2, 2},
        {"past the right edge", 15, 0, 2, 2},     {"past the top", 0, 15, 2, 2},
        {"negative size", 4, 4, -2, 2},           {"larger than the texture", 0, 0, 17, 16},
        {"overflowing int", 1, 1, 0x7fffffff, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new texture owes the renderer a full upload, so that is taken before the bad write;
        // otherwise the empty list expected after Apply could not hold.
        Texture t(16, 16, "masks/car");
        (void)t.TakeUploads();
        Log::ClearRing();
        // Four colours are right for the 2 x 2 rows, so there the rectangle alone is the cause.
        // Where the count is wrong as well, the error still has to give the position and size.
        t.SetPixels(c.x, c.y, c.w, c.h, std::vector<Color>(4, Color::White()));
        EXPECT_TRUE(t.GetPixels(c.x, c.y, c.w, c.h).empty());
        t.Apply();
        EXPECT_TRUE(t.TakeUploads().empty());
        EXPECT_EQ(t.Bytes(), std::vector<uint8_t>(16 * 16 * 4, 0));
        const auto errors = Log::Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("masks/car"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(fmt::format("({}, {}) size {}x{}", c.x, c.y, c.w, c.h)), std::string::npos)
            << errors[0];
    }
    Texture t(16, 16, "masks/car");
    Log::ClearRing();
    EXPECT_EQ(t.GetPixel(16, 0), Color::Clear());
    t.SetPixel(0, 16, Color::White());
    EXPECT_EQ(Log::Texts(LogLevel::Error).size(), 2u);
}

TEST(TextureBlocks, WrongColourCountAndUnreadableTexturesAreRefused) {
    Texture t(8, 8, "masks/wall");
    Log::ClearRing();
    t.SetPixels(0, 0, 2, 2, std::vector<Color>(3, Color::White()));
    EXPECT_EQ(t.GetPixel(0, 0), Color::Clear());
    EXPECT_TRUE(Log::Contains("given 3 colours instead of 4"));

    // An unreadable texture refuses writes as well as reads. It is made readable again so that
    // GetPixel can show that the refused SetPixel left nothing behind.
    t.Readable(false);
    Log::ClearRing();
    t.SetPixel(1, 1, Color::White());
    EXPECT_TRUE(t.GetPixels().empty());
    t.Readable(true);
    EXPECT_EQ(t.GetPixel(1, 1), Color::Clear());
    EXPECT_TRUE(Log::Contains("masks/wall': SetPixel on a texture that is not readable"));
}

TEST(TextureBlocks, CloneHasItsOwnPixelsAndAFullUpload) {
    Texture original(4, 4, "textures/mask_full.png");
    original.SetPixel(0, 0, Color::White());
    (void)original.TakeUploads();
    auto copy = original.Clone("car mask");
    copy->SetPixel(0, 0, Color::Black());
    EXPECT_EQ(original.GetPixel(0, 0), Color::White());
    EXPECT_EQ(copy->Name(), "car mask");
    EXPECT_TRUE(copy->NeedsFullUpload());
}

// A 1024 square mask whose first full upload has been taken, as the renderer leaves it.
class TextureUploads : public ::testing::Test {
  protected:
    // Taken without an Apply. If it stayed pending, it would cover the whole mask and hide the
    // rectangles the tests look for.
    void SetUp() override { (void)mask.TakeUploads(); }
    void Write(int x, int y, int w, int h) {
        mask.SetPixels(x, y, w, h, std::vector<Color>(static_cast<size_t>(w) * h, Color::Black()));
    }

    Texture mask{1024, 1024, "mask"};
};

TEST(TextureFirstUpload, IsTheWholeTextureWhateverWasWritten) {
    Texture t(1024, 1024, "fresh");
    EXPECT_TRUE(t.NeedsFullUpload());
    t.SetPixel(3, 3, Color::White());
    t.Apply();
    // The written texel (3, 3) adds no rectangle of its own, since the full upload already covers
    // it. Taking the list also clears the full-upload state, so a second call finds nothing.
    EXPECT_EQ(t.TakeUploads(), (std::vector<PixelRect>{{0, 0, 1024, 1024}}));
    EXPECT_FALSE(t.NeedsFullUpload());
    EXPECT_TRUE(t.TakeUploads().empty());
}

TEST_F(TextureUploads, ASmallWriteQueuesOnlyItsRectangle) {
    Write(100, 200, 10, 10);
    EXPECT_TRUE(mask.TakeUploads().empty()) << "nothing goes up before Apply";
    mask.Apply();
    EXPECT_EQ(mask.TakeUploads(), (std::vector<PixelRect>{{100, 200, 10, 10}}));
    EXPECT_TRUE(mask.TakeUploads().empty());
    mask.Apply();
    EXPECT_TRUE(mask.TakeUploads().empty()) << "an Apply with no writes uploads nothing";
}

TEST_F(TextureUploads, WritesBetweenAppliesBecomeTheirBoundingBox) {
    mask.SetPixel(10, 10, Color::White());
    mask.SetPixel(19, 14, Color::White());
    // Clipping cuts x -5..5 to 0..5 and y 1000..1050 to 1000..1024. Joined with the texels at (10,
    // 10) and (19, 14), the box runs from x 0 to 20 and from y 10 to 1024, hence a height of 1014.
    mask.MarkDirty({-5, 1000, 10, 50});  // clipped to the texture
    mask.Apply();
    EXPECT_EQ(mask.TakeUploads(), (std::vector<PixelRect>{{0, 10, 20, 1014}}));
}

TEST_F(TextureUploads, TouchingAndOverlappingRectanglesMerge) {
    struct Case {
        const char* what;
        std::vector<PixelRect> writes;
        std::vector<PixelRect> uploads;
    };
    // Sharing an edge is enough to merge. In the last row the first two stay apart until the third
    // touches both, so a merged rectangle has to be tested against the rest of the queue again.
    const Case cases[] = {
        {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        {"one above the other", {{50, 50, 10, 10}, {50, 60, 10, 5}}, {{50, 50, 10, 15}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"apart", {{0, 0, 10, 10}, {100, 100, 10, 10}}, {{0, 0, 10, 10}, {100, 100, 10, 10}}},
        {"a third joining two", {{0, 0, 10, 10}, {20, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 30, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const PixelRect& r : c.writes) {
            Write(r.x, r.y, r.width, r.height);
            mask.Apply();
        }
        EXPECT_EQ(mask.TakeUploads(), c.uploads);
    }
}

TEST_F(TextureUploads, ManyScatteredStampsMergeTheClosestPairsOnly) {
    // Seventeen stamps far apart: one pair is merged to keep the queue at sixteen, and the texels sent
    // stay a small share of the box round them all.
    for (int i = 0; i < 17; ++i) {
        // Neighbouring pairs all cost the same, so the first pair wins the tie. Its box is 54 x 44
        // = 2376 texels, and with fifteen stamps of 16 the total is 2616, under the limit of 804 *
        // 644 / 50 = 10355.
        Write(i * 50, i * 40, 4, 4);
        mask.Apply();
    }
    const std::vector<PixelRect> uploads = mask.TakeUploads();
    EXPECT_EQ(uploads.size(), 16u);
    int64_t sent = 0;
    for (const PixelRect& r : uploads) sent += static_cast<int64_t>(r.width) * r.height;
    EXPECT_LT(sent, static_cast<int64_t>(16 * 50 + 4) * (16 * 40 + 4) / 50);
    EXPECT_EQ(uploads.front(), (PixelRect{0, 0, 54, 44})) << "the first two stamps are the cheapest pair";
}

TEST_F(TextureUploads, ChangingMoreThanHalfSendsTheWholeTexture) {
    // Half of the mask is 524288 texels. This write covers 1024 * 500 = 512000 and stays a
    // rectangle; the second adds 102400, and 614400 passes the mark although the two areas do not
    // touch.
    Write(0, 0, 1024, 500);
    mask.Apply();
    EXPECT_FALSE(mask.NeedsFullUpload()) << "under half stays a rectangle";
    Write(0, 600, 1024, 100);
    mask.Apply();
    EXPECT_TRUE(mask.NeedsFullUpload());
    EXPECT_EQ(mask.TakeUploads(), (std::vector<PixelRect>{{0, 0, 1024, 1024}}));
    EXPECT_FALSE(mask.NeedsFullUpload());
}

// Compact storage keeps a channel as one byte while its texels agree and as a plane once they differ;
// every way of reading and writing gives the bytes the interleaved form gives.
TEST(TextureCompact, EveryWriteGivesTheSameBytesAsTheInterleavedFormAndOnlyVaryingChannelsTakePlanes) {
    struct Case {
        const char* name;
        std::function<void(Texture&)> write;
        size_t planes;  // after the write, on a mask whose only varying channel was green
    };
    // Before each write red is 10, blue 0 and alpha 255 throughout, so one plane is needed. Alpha
    // 0.5 becomes 128, red 1 becomes 255 and blue 9 differs from 0: each adds a plane. Fill makes
    // green uniform as well and leaves none.
    const Case cases[] = {
        {"nothing", [](Texture&) {}, 1},
        {"a pixel that keeps red, blue and alpha",
         [](Texture& t) {
             t.SetPixel(2, 1, {10.0f / 255, 0.5f, 0, 1});
         },
         1},
        {"a pixel with another alpha",
         [](Texture& t) {
             t.SetPixel(3, 2, {10.0f / 255, 0.5f, 0, 0.5f});
         },
         2},
        {"a block with another red",
         [](Texture& t) {
             t.SetPixels(1, 1, 2, 2, std::vector<Color>(4, Color{1, 1, 0, 1}));
         },
         2},
        {"texel bytes",
         [](Texture& t) {
             t.SetTexelBytes(0, 0, {10, 7, 9, 255});
         },
         2},
        {"the green plane directly", [](Texture& t) { t.MutablePlane(1)[5] = 17; }, 1},
        {"the whole texture one colour",
         [](Texture& t) {
             t.Fill({0, 0, 0, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture plain(5, 4, "plain");
        for (int i = 0; i < 20; ++i)
            plain.SetTexelBytes(i % 5, i / 5, {10, static_cast<uint8_t>(i * 11), 0, 255});
        Texture compact(5, 4, "compact");
        compact.MutableBytes() = plain.Bytes();
        compact.MakeCompact();
        EXPECT_EQ(compact.StorageBytes(), 20u) << "only the green plane";
        c.write(plain);
        c.write(compact);
        EXPECT_TRUE(compact.Compact());
        // RgbaBytes, GetPixels and TexelBytes leave the compact form in place, which the
        // StorageBytes check after them relies on. Bytes converts the storage, so it has to stay
        // last.
        EXPECT_EQ(compact.RgbaBytes(), plain.Bytes());
        EXPECT_EQ(compact.GetPixels(), plain.GetPixels());
        EXPECT_EQ(compact.TexelBytes(3, 2), plain.TexelBytes(3, 2));
        EXPECT_EQ(compact.StorageBytes(), 20u * c.planes);
        EXPECT_EQ(compact.Clone()->RgbaBytes(), plain.Bytes()) << "a copy keeps the storage and the bytes";
        // Reading the interleaved bytes turns it back, with the same bytes.
        EXPECT_EQ(compact.Bytes(), plain.Bytes());
        EXPECT_FALSE(compact.Compact());
    }
}

}  // namespace
}  // namespace jw
