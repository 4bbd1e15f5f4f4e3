// The dirt surface: set-up, brush stamps (where they land, which texels they clean and by how much),
// the cleaned share, clearing, and the remaining-dirt glow.
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <cstring>
#include <random>

#include "BlockFormStamp.hpp"
#include "CleaningFixture.hpp"
#include "core/ObjectDirt.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace jw::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "Car", "components": [
    {"type": "MeshRenderer", "mesh": "meshes/uv_sphere.glb", "material": "materials/demo_dirty_car.json"},
    {"type": "ObjectDirt", "dirtMaskTextureBase": "textures/mask_full.png",
     "remainingDirtGlowColor": [1, 0.5, 0.25, 1], "remainingDirtGlowAmountTimeSpeed": 6}]}]})";

constexpr Texel kDirty{10, 255, 20, 255};
constexpr Texel kClean{10, 0, 20, 255};

// A brush whose texels all differ: green 3 x (index in the texture) + 10, so a stamp shows which brush
// texel met which mask texel.
TexturePtr NumberedBrush(int side) {
    auto brush = MakeMask(side, side, {}, "numbered brush");
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            SetTexel(*brush, x, y,
                     {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(3 * (y * side + x) + 10), 0, 255});
    return brush;
}

class ObjectDirtTest : public CleaningFixture {
  protected:
    // Loads the scene with `base` as the car's mask and runs the first frame (the set-up).
    ObjectDirt& SetUpWith(TexturePtr base) {
        LoadText(kScene);
        dirt_ = Get<ObjectDirt>("Car");
        dirt_->dirtMaskTextureBase = std::move(base);
        Step();
        return *dirt_;
    }
    Texture& Mask() { return *dirt_->dirtMaskTexture; }

    ObjectDirt* dirt_ = nullptr;
};

TEST_F(ObjectDirtTest, SetUpWorksOnAPrivateCopyShownThroughTheRenderersOwnMaterial) {
    TexturePtr base = MakeMask(5, 3, kDirty, "base");
    const uint8_t greens[] = {255, 0, 128, 77, 255, 3, 254, 1, 200, 99, 255, 255, 31, 0, 17};
    for (int i = 0; i < 15; ++i) SetTexel(*base, i % 5, i / 5, {1, greens[i], 2, 3});
    const std::vector<uint8_t> baseBytes = base->RgbaBytes();
    ObjectDirt& dirt = SetUpWith(base);

    ASSERT_NE(dirt.dirtMaskTexture, nullptr);
    EXPECT_NE(dirt.dirtMaskTexture, base);
    EXPECT_EQ(dirt.dirtMaskTexture->RgbaBytes(), baseBytes);
    EXPECT_FALSE(dirt.dirtMaskTexture->Mipmaps());
    auto* renderer = Get<MeshRenderer>("Car");
    EXPECT_EQ(dirt.material, renderer->GetMaterial());
    EXPECT_EQ(dirt.material->GetTexture("_DirtMask"), dirt.dirtMaskTexture);
    EXPECT_NE(renderer->SharedMaterial()->GetTexture("_DirtMask"), dirt.dirtMaskTexture)
        << "the shared material asset must stay as it was";

    float total = 0;  // pixel order, single precision
    for (uint8_t g : greens) total += Texture::FromByte(g);
    EXPECT_EQ(dirt.dirtAmountTotal, total);
    EXPECT_EQ(dirt.dirtAmount, total);
    EXPECT_EQ(LogCount(LogLevel::Info, fmt::format("dirtAmount{}", total)), 1);

    dirt.CleanDirt({0.5f, 0.5f}, NumberedBrush(8), {8, 8}, 0, 1.0f);
    EXPECT_NE(dirt.dirtMaskTexture->RgbaBytes(), baseBytes);
    EXPECT_EQ(base->RgbaBytes(), baseBytes) << "the base mask is never written";
}

// Where the stamp's block is clipped by the mask's corner, the brush is read with the clipped row
// length; in the open, each mask texel meets the brush texel under it.
TEST_F(ObjectDirtTest, StampCleansTheDiscCutByTheMaskWithTheBrushIndexedByBlockPosition) {
    struct Case {
        const char* name;
        Vec2 coord;
        int x0, y0, blockSide;
    };
    const Case cases[] = {{"corner", {0, 0}, 0, 0, 4}, {"open", {8.5f / 16, 8.5f / 16}, 4, 4, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectDirt& dirt = SetUpWith(MakeMask(16, 16, kDirty));
        TexturePtr brush = NumberedBrush(8);
        const float before = dirt.dirtAmount;
        dirt.CleanDirt(c.coord, brush, {8, 8}, 0, 1.0f);

        const int hit = c.x0 == 0 ? 0 : 8;
        float removed = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const int col = x - c.x0, row = y - c.y0;
                const bool inBlock = col >= 0 && row >= 0 && col < c.blockSide && row < c.blockSide;
                const bool inDisc = (x - hit) * (x - hit) + (y - hit) * (y - hit) <= 16;
                Texel expected = kDirty;
                if (inBlock && inDisc) {
                    const int i = row * c.blockSide + col;  // block index = brush block index
                    const uint8_t brushGreen = TexelAt(*brush, i % 8, i / 8).g;
                    expected.g = static_cast<uint8_t>(255 - brushGreen);
                    removed += Texture::FromByte(brushGreen);
                }
                ASSERT_EQ(TexelAt(Mask(), x, y), expected) << "texel " << x << ", " << y;
            }
        }
        EXPECT_NEAR(before - dirt.dirtAmount, removed, 1e-3);
    }
}

// One dirty texel (the rest clean) stamped twice by a plain brush.
TEST_F(ObjectDirtTest, OnlyTexelsAboveNineTenthsAreCleanedDownToAFloorWhileTheCounterLosesTheFullAmount) {
    struct Case {
        uint8_t green;
        float opacity;
        uint8_t afterFirst, afterSecond;
        float firstDrop;
    };
    const Case cases[] = {
        // 242/255 (about 0.949) loses a tenth and falls below 0.9: final after one stamp.
        {242, 0.1f, 218, 218, 242.0f / 255 * 0.1f},
        // At full strength the texel stops at the floor 0.01 (byte 3), yet the counter loses all of 0.949.
        {242, 1.0f, 3, 3, 242.0f / 255},
        // The washer gun's default: a fully dirty texel becomes 0.9 in ideal numbers, which the byte rounds
        // up to 230 (0.902), still above 0.9; the second stamp takes it to 207 (0.812) and that is final.
        {255, 0.1f, 230, 207, 0.1f},
        {230, 0.1f, 207, 207, 230.0f / 255 * 0.1f},
        // 229/255 (0.898) is at or below 0.9: never cleaned.
        {229, 1.0f, 229, 229, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "green " << int(c.green) << ", opacity " << c.opacity);
        TexturePtr base = MakeMask(4, 4, kClean);
        SetTexel(*base, 2, 2, {10, c.green, 20, 255});
        ObjectDirt& dirt = SetUpWith(base);
        TexturePtr brush = MakeMask(2, 2, {0, 255, 0, 255});
        const float start = dirt.dirtAmount;
        dirt.CleanDirt({2.5f / 4, 2.5f / 4}, brush, {2, 2}, 0, c.opacity);
        EXPECT_EQ(TexelAt(Mask(), 2, 2), (Texel{10, c.afterFirst, 20, 255}));
        EXPECT_NEAR(start - dirt.dirtAmount, c.firstDrop, 1e-6);
        dirt.CleanDirt({2.5f / 4, 2.5f / 4}, brush, {2, 2}, 0, c.opacity);
        EXPECT_EQ(TexelAt(Mask(), 2, 2).g, c.afterSecond);
    }
}

TEST_F(ObjectDirtTest, StampsWithNoHalfSizeOrOnAnotherFaceChangeNothing) {
    struct Case {
        const char* name;
        Vec2 size;
        int face, hitFace;
    };
    const Case cases[] = {
        {"stamp narrower than 2", {1.9f, 8}, 0, 0},
        {"stamp lower than 2", {8, 1}, 0, 0},
        {"no stamp size", {0, 0}, 0, 0},
        {"negative size", {-8, 8}, 0, 0},
        {"another face", {8, 8}, 0, 1},
        {"face being cleaned is 2", {8, 8}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectDirt& dirt = SetUpWith(MakeMask(16, 16, kDirty));
        dirt.CurrentFace(c.face);
        const std::vector<uint8_t> bytes = Mask().RgbaBytes();
        const uint64_t applies = Mask().ApplyCount();
        const uint64_t version = dirt.material->Version();
        const float amount = dirt.dirtAmount;
        dirt.CleanDirt({0.5f, 0.5f}, NumberedBrush(8), c.size, c.hitFace, 1.0f);
        EXPECT_EQ(Mask().RgbaBytes(), bytes);
        EXPECT_EQ(Mask().ApplyCount(), applies);
        EXPECT_EQ(dirt.material->Version(), version);
        EXPECT_EQ(dirt.dirtAmount, amount);
    }
    // The face being cleaned does take its own hits.
    ObjectDirt& dirt = SetUpWith(MakeMask(16, 16, kDirty));
    dirt.CurrentFace(2);
    dirt.CleanDirt({0.5f, 0.5f}, NumberedBrush(8), {8, 8}, 2, 1.0f);
    EXPECT_LT(dirt.dirtAmount, dirt.dirtAmountTotal);
}

// A 2-texel brush cleans the hit texel and its left and lower neighbours; that tells where it landed.
TEST_F(ObjectDirtTest, TextureCoordinatesLandOnTexelsAndOneLandsOnTheLast) {
    struct Case {
        Vec2 coord;
        int x, y;
    };
    const Case cases[] = {{{1.0f, 1.0f}, 7, 7},  {{1.0f, 0.5f}, 7, 4},     {{0.0f, 0.0f}, 0, 0},
                          {{-0.5f, 2.0f}, 0, 7}, {{0.999f, 0.124f}, 7, 0}, {{0.125f, 0.126f}, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.coord.x << ", " << c.coord.y << ")");
        ObjectDirt& dirt = SetUpWith(MakeMask(8, 8, kDirty));
        dirt.CleanDirt(c.coord, MakeMask(2, 2, {0, 255, 0, 255}), {2, 2}, 0, 1.0f);
        std::vector<std::pair<int, int>> cleaned;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (TexelAt(Mask(), x, y).g != 255) cleaned.emplace_back(x, y);
        std::vector<std::pair<int, int>> expected;
        for (auto [x, y] : {std::pair{c.x, c.y - 1}, {c.x - 1, c.y}, {c.x, c.y}})
            if (x >= 0 && y >= 0) expected.emplace_back(x, y);
        EXPECT_EQ(cleaned, expected);
    }
}

TEST_F(ObjectDirtTest, CleanedShareSnapsToOneAboveNinetyNinePercent) {
    ObjectDirt& dirt = SetUpWith(MakeMask(10, 10, kDirty));  // a total of exactly 100
    ASSERT_EQ(dirt.dirtAmountTotal, 100.0f);
    const struct {
        float dirtLeft;
        float share;
    } cases[] = {{100, 0}, {50, 0.5f}, {1.0f, 0.99f}, {0.99f, 1}, {0.5f, 1}, {0.0001f, 1}, {0, 1}};
    for (const auto& c : cases) {
        dirt.dirtAmount = c.dirtLeft;
        EXPECT_FLOAT_EQ(dirt.GetDirtAmount(), c.share) << c.dirtLeft << " left";
        if (c.share == 1) {
            EXPECT_EQ(dirt.GetDirtAmount(), 1.0f) << "exactly 1";
        }
        EXPECT_FLOAT_EQ(dirt.GetDirtAmountPercentage(), c.dirtLeft);
    }
}

TEST_F(ObjectDirtTest, ClearAllDirtZeroesEveryTexelAndTheCounterAndShowsTheMask) {
    ObjectDirt& dirt = SetUpWith(MakeMask(6, 5, kDirty));
    Mask().TakeUploads();
    const uint64_t applies = Mask().ApplyCount();
    dirt.material->SetTexture("_DirtMask", nullptr);
    dirt.ClearAllDirt();
    EXPECT_EQ(Mask().RgbaBytes(), std::vector<uint8_t>(6 * 5 * 4, 0));
    EXPECT_EQ(dirt.dirtAmount, 0.0f);
    EXPECT_EQ(dirt.GetDirtAmount(), 1.0f);
    EXPECT_EQ(dirt.GetDirtAmountPercentage(), 0.0f);
    EXPECT_EQ(Mask().ApplyCount(), applies + 1);
    EXPECT_EQ(Mask().TakeUploads(), (std::vector<PixelRect>{{0, 0, 6, 5}}));
    EXPECT_EQ(dirt.material->GetTexture("_DirtMask"), dirt.dirtMaskTexture);
}

TEST_F(ObjectDirtTest, AnObjectWithoutDirtCountsAsCleanAndSaysSoAtSetUp) {
    ObjectDirt& dirt = SetUpWith(MakeMask(4, 4, kClean, "spotless mask"));
    EXPECT_EQ(dirt.dirtAmountTotal, 0.0f);
    EXPECT_EQ(dirt.GetDirtAmount(), 1.0f);
    EXPECT_EQ(dirt.GetDirtAmountPercentage(), 0.0f);
    const auto lines = Log::Since(0);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
        return l.level == LogLevel::Warning &&
               l.text.find("'spotless mask' of 'Car' holds no dirt") != std::string::npos &&
               l.context.starts_with("Car");
    }));
}

TEST_F(ObjectDirtTest, AStampBeforeSetUpIsRefusedAndNothingCountsAsCleaned) {
    LoadText(kScene);
    auto* dirt = Get<ObjectDirt>("Car");
    for (int i = 0; i < 3; ++i) dirt->CleanDirt({0.5f, 0.5f}, NumberedBrush(8), {8, 8}, 0, 1.0f);
    dirt->ClearAllDirt();
    EXPECT_EQ(dirt->dirtMaskTexture, nullptr);
    EXPECT_EQ(dirt->GetDirtAmount(), 0.0f);
    EXPECT_EQ(LogCount(LogLevel::Warning, "stamps before the dirt surface is set up"), 1);
    EXPECT_EQ(LogCount(LogLevel::Error, "ClearAllDirt before the dirt surface was set up"), 1);
    Step();
    EXPECT_EQ(dirt->dirtAmount, dirt->dirtAmountTotal) << "the early stamps left nothing behind";
}

TEST_F(ObjectDirtTest, GlowFlashesAtSetUpAndHalfASecondLaterThenFadesToZero) {
    ObjectDirt& dirt = SetUpWith(MakeMask(4, 4, kDirty));
    // Speed 6 at 1/60 s a frame takes a tenth of what is left each frame.
    EXPECT_NEAR(dirt.remainingDirtGlowAmount, 0.9f, 1e-6);
    EXPECT_EQ(dirt.material->GetColor("_remainingDirtGlowColor"), (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(dirt.material->GetFloat("_remainingDirtGlowAmount"), dirt.remainingDirtGlowAmount);
    Step();
    EXPECT_NEAR(dirt.remainingDirtGlowAmount, 0.81f, 1e-6);

    Step(28);  // 30 frames: the second flash is due half a second after the first frame
    EXPECT_LT(dirt.remainingDirtGlowAmount, 0.1f);
    const float beforeFlash = dirt.remainingDirtGlowAmount * 0.9f;
    Step();  // it lands after this frame's fade
    EXPECT_NEAR(dirt.remainingDirtGlowAmount, beforeFlash + 1, 1e-6);
    Step();
    EXPECT_NEAR(dirt.remainingDirtGlowAmount, (beforeFlash + 1) * 0.9f, 1e-6);

    // Flashes on a strong glow are clipped back to full strength by the next frame.
    dirt.RemainingDirtGlow();
    dirt.RemainingDirtGlow();
    Step();
    EXPECT_EQ(dirt.remainingDirtGlowAmount, 1.0f);

    StepSeconds(3);
    EXPECT_EQ(dirt.remainingDirtGlowAmount, 0.0f) << "snapped to 0 below 0.01";
    EXPECT_EQ(dirt.material->GetFloat("_remainingDirtGlowAmount"), 0.0f);
}

TEST_F(ObjectDirtTest, ATimeScaleOfZeroHoldsTheGlowAndItsSecondFlash) {
    ObjectDirt& dirt = SetUpWith(MakeMask(4, 4, kDirty));
    Clock::Main().TimeScale(0);
    StepSeconds(2);
    EXPECT_NEAR(dirt.remainingDirtGlowAmount, 0.9f, 1e-6);
    EXPECT_TRUE(dirt.IsCallPending("RemainingDirtGlow"));
    Clock::Main().TimeScale(1);
    Step(29);
    EXPECT_TRUE(dirt.IsCallPending("RemainingDirtGlow"));
    Step();
    EXPECT_FALSE(dirt.IsCallPending("RemainingDirtGlow"));
    EXPECT_GT(dirt.remainingDirtGlowAmount, 1.0f);
}

// The mask keeps only its green plane (one byte per texel) while red, blue and alpha agree everywhere,
// and a plane for each other channel that varies; whichever it keeps, a long run of stamps leaves the
// same bytes and the same dirt counter, to the last bit, as the plain four-channel block form.
TEST_F(ObjectDirtTest, ALongRunOfStampsOnTheCompactMaskGivesWhatThePlainFourChannelFormGives) {
    struct Case {
        const char* name;
        bool variedOtherChannels;
        size_t storedBytesPerTexel;
    };
    const Case cases[] = {{"mask-like base", false, 1}, {"red, blue and alpha vary too", true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(97);
        const auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        constexpr int kW = 200, kH = 150;
        TexturePtr base = MakeMask(kW, kH, kDirty);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t g = static_cast<uint8_t>(any(0, 3) == 0 ? any(0, 255) : any(226, 255));
                const Texel other = c.variedOtherChannels ? Texel{static_cast<uint8_t>(any(0, 255)), g,
                                                                  static_cast<uint8_t>(any(0, 255)),
                                                                  static_cast<uint8_t>(any(0, 255))}
                                                          : Texel{kDirty.r, g, kDirty.b, kDirty.a};
                SetTexel(*base, x, y, other);
            }
        auto plain = std::make_shared<Texture>(kW, kH, "plain");
        plain->MutableBytes() = base->RgbaBytes();
        ObjectDirt& dirt = SetUpWith(base);
        EXPECT_EQ(Mask().StorageBytes(), size_t{kW} * kH * c.storedBytesPerTexel);
        float plainDirt = dirt.dirtAmount;
        TexturePtr brush = NumberedBrush(32);
        for (int s = 0; s < 4000; ++s) {
            const Vec2 coord(std::uniform_real_distribution<float>(-0.05f, 1.05f)(rng),
                             std::uniform_real_distribution<float>(-0.05f, 1.05f)(rng));
            const Vec2 size(static_cast<float>(any(0, 40)), static_cast<float>(any(0, 40)));
            const float opacity = std::initializer_list<float>{0.1f, 1.0f, 0.35f}.begin()[any(0, 2)];
            BlockFormStamp(*plain, *brush, coord, size, opacity, plainDirt);
            dirt.CleanDirt(coord, brush, size, 0, opacity);
            if (s % 500 != 499) continue;
            ASSERT_EQ(Mask().RgbaBytes(), plain->Bytes()) << "after stamp " << s;
            uint32_t a = 0, b = 0;
            std::memcpy(&a, &dirt.dirtAmount, sizeof a);
            std::memcpy(&b, &plainDirt, sizeof b);
            ASSERT_EQ(a, b) << dirt.dirtAmount << " against " << plainDirt << " after stamp " << s;
        }
        EXPECT_LT(dirt.dirtAmount, dirt.dirtAmountTotal * 0.9f) << "the run should clean a good part";
        EXPECT_EQ(Mask().StorageBytes(), size_t{kW} * kH * c.storedBytesPerTexel) << "still compact";
        dirt.ClearAllDirt();
        EXPECT_EQ(Mask().RgbaBytes(), std::vector<uint8_t>(size_t{kW} * kH * 4, 0));
        EXPECT_EQ(Mask().StorageBytes(), 0u) << "a cleared mask keeps no plane";
    }
}

}  // namespace
}  // namespace jw::test
