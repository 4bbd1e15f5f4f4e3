// The in-place stamp against the plain block form, on random masks and brushes: the same bytes, the
// same dirt counter to the last bit, the same rectangles handed to the renderer.
#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "BlockFormStamp.hpp"
#include "CleaningFixture.hpp"
#include "core/DirtStamp.hpp"

namespace jw::test {
namespace {

// Draws everything from one seeded generator, so the same build repeats the same cases. Adding,
// removing or moving a draw changes the cases after it.
class RandomCase {
  public:
    explicit RandomCase(uint32_t seed) : rng_(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float Float(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // The list must not be empty, as the distribution does not allow a range from 0 to -1.
    template <typename T>
    T Pick(std::initializer_list<T> choices) {
        return *(choices.begin() + Int(0, static_cast<int>(choices.size()) - 1));
    }

    // Greens that matter: fully dirty, around the 0.9 threshold, clean, anything.
    uint8_t Green() {
        // Draws 3 and 4 both reach the default, so two greens in five can be any byte. The range
        // 226 to 234 straddles the threshold, which lies between 229 and 230.
        switch (Int(0, 4)) {
            case 0:
                return 255;
            case 1:
                return static_cast<uint8_t>(Int(226, 234));
            case 2:
                return 0;
            default:
                return static_cast<uint8_t>(Int(0, 255));
        }
    }
    // Byte 1 of each group of four is green. Only a mask takes it from Green(); a brush gets
    // evenly spread bytes throughout.
    TexturePtr Texture(int w, int h, bool maskLike) {
        auto t = std::make_shared<jw::Texture>(w, h);
        for (size_t i = 0; i < t->MutableBytes().size(); ++i)
            t->MutableBytes()[i] = (maskLike && i % 4 == 1) ? Green() : static_cast<uint8_t>(Int(0, 255));
        return t;
    }
    // Goes past both ends of 0 to 1 so that the clamping of the hit texel is tested too.
    float Coord(int size) {
        switch (Int(0, 3)) {
            case 0:
                return Pick({0.0f, 1.0f, 0.5f, 0.999f, -0.1f, 1.1f});
            case 1:
                return static_cast<float>(Int(0, size)) / static_cast<float>(size);  // texel edges
            default:
                return Float(-0.2f, 1.2f);
        }
    }
    // A third of the sizes come from the list around 0 and 2, where the half size changes between
    // nothing and one texel.
    float StampSize() {
        return Int(0, 2) == 0 ? Pick({0.0f, 1.0f, 1.9f, 2.0f, 3.5f, -4.0f}) : Float(2.0f, 48.0f);
    }
    // The Float in the list is drawn on each call, even when another entry is picked.
    float Opacity() { return Pick({0.1f, 1.0f, 0.5f, 0.001f, 1.7f, -0.3f, 0.0f, Float(0.0f, 1.2f)}); }

  private:
    std::mt19937 rng_;
};

TEST(DirtStamp, GivesExactlyWhatTheBlockFormGivesOnRandomMasks) {
    RandomCase random(20240611);
    DirtStamp stamp;  // one for all rounds, as an object keeps one: what it caches must not leak across
    int changedStamps = 0;
    for (int round = 0; round < 1500; ++round) {
        // One side in ten is 60 to 140 texels and the others at most 40, so many stamps hang over
        // an edge of the mask.
        const int w = random.Int(0, 9) == 0 ? random.Int(60, 140) : random.Int(1, 40);
        const int h = random.Int(0, 9) == 0 ? random.Int(60, 140) : random.Int(1, 40);
        TexturePtr expected = random.Texture(w, h, true);
        TexturePtr actual = expected->Clone();
        TexturePtr brush = random.Texture(random.Int(1, 48), random.Int(1, 48), false);
        // Uploads still pending from filling and cloning are taken off here, so that the
        // comparison below sees only the stamps' rectangles.
        expected->TakeUploads();
        actual->TakeUploads();
        float expectedDirt = random.Float(0.0f, 2000.0f);
        float actualDirt = expectedDirt;
        // Up to four stamps land on the same pair of masks, so later ones can meet texels that are
        // already partly cleaned.
        for (int s = random.Int(1, 4); s > 0; --s) {
            const Vec2 coord(random.Coord(w), random.Coord(h));
            const Vec2 size(random.StampSize(), random.StampSize());
            const float opacity = random.Opacity();
            SCOPED_TRACE(testing::Message()
                         << "round " << round << ": mask " << w << "x" << h << ", brush " << brush->Width()
                         << "x" << brush->Height() << ", at (" << coord.x << ", " << coord.y << "), size ("
                         << size.x << ", " << size.y << "), opacity " << opacity);
            const bool expectedChange = BlockFormStamp(*expected, *brush, coord, size, opacity, expectedDirt);
            const bool actualChange = stamp.Apply(*actual, *brush, coord, size, opacity, actualDirt);
            ASSERT_EQ(actualChange, expectedChange);
            changedStamps += actualChange ? 1 : 0;
            ASSERT_EQ(actual->RgbaBytes(), expected->Bytes());
            // Bits are compared because float subtraction depends on its order: a stamp that
            // visits the texels in another order, or sums them first, can differ in the last bit.
            ASSERT_EQ(std::bit_cast<uint32_t>(actualDirt), std::bit_cast<uint32_t>(expectedDirt))
                << actualDirt << " vs " << expectedDirt;
            expected->Apply();
            actual->Apply();
            ASSERT_EQ(actual->TakeUploads(), expected->TakeUploads());
        }
    }
    // Without this the test could pass on stamps that clean nothing, where both forms trivially
    // agree.
    EXPECT_GT(changedStamps, 500) << "the random cases should mostly clean something";
}

// 0.124 of 8 is 0.992 and truncates to 0, while 1.0 gives 8 and is held at 7. 1e30 times 256 does
// not fit an int, so the limit has to be applied before the conversion.
TEST(DirtStamp, HitTexelIsTheTruncatedProductClampedIntoTheMask) {
    const struct {
        float coord;
        int size;
        int texel;
    } cases[] = {
        {0.0f, 8, 0}, {0.124f, 8, 0}, {0.125f, 8, 1}, {0.999f, 8, 7}, {1.0f, 8, 7},
        {1.5f, 8, 7}, {-0.01f, 8, 0}, {-3.0f, 8, 0},  {0.5f, 1, 0},   {1e30f, 256, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirtStamp::TexelIndex(c.coord, c.size), c.texel) << c.coord << " of " << c.size;
}

// 65.9 truncates to 65 and halves to 32; 1.9 becomes 1 and then 0. 3e9 is beyond an int and must
// still end at the brush's half, 64.
TEST(DirtStamp, HalfSizeIsTheSmallerOfHalfTheBrushAndHalfTheTruncatedStamp) {
    const struct {
        int brush;
        float stamp;
        int half;
    } cases[] = {
        {128, 64.0f, 32}, {128, 65.9f, 32}, {16, 64.0f, 8},  {128, 1.9f, 0},
        {128, 2.0f, 1},   {1, 64.0f, 0},    {128, -8.0f, 0}, {128, 3e9f, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirtStamp::HalfSize(c.brush, c.stamp), c.half) << c.brush << ", " << c.stamp;
}

}  // namespace
}  // namespace jw::test
