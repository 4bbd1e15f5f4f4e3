// Where the water lands, as the player sees it: the real binary sprays the aiming range's flat dirty
// wall at the gun's working distance. The clean patch it leaves is centred on the crosshair (the
// middle of the screen), and the drawn jet ends on the wall where the rays hit it, or, with the wall
// beyond the gun's reach, fades out well before it. Needs a display (./check gives the tests one).
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/JetAim.hpp"
#include "platform/assets/ImageFile.hpp"
#include "platform/render/Camera.hpp"
#include "support/DriverProcess.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
const Vec2 kCrosshair{kWidth / 2.0f, kHeight / 2.0f};

struct Rgb {
    int r, g, b;
};

Rgb At(const ImageData& image, int x, int y) {
    // Rows count up from the bottom, as screen points do.
    const size_t i = (static_cast<size_t>(y) * image.width + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// The held gun's body and nozzle are red.
bool LooksLikeTheGun(Rgb c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
// The wall's clean paint is a strong blue; its mud is brown (red above blue).
bool LooksClean(Rgb c) {
    return c.b > c.r + 50 && c.b > c.g + 20;
}
// The jet and its droplets are a pale, nearly white blue.
bool LooksWatery(Rgb c) {
    return c.r > 140 && c.g > 160 && c.b > 175;
}

class AimPictureTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display to draw in (./check runs these under Xvfb)";
    }

    // Runs the spraying range through the driver in a window: `commands` after the scene is loaded,
    // then a screenshot.
    ImageData Shot(const std::vector<std::string>& commands, const std::string& scene = "aim_test_spraying") {
        const auto dir = FreshTempDir("aim");
        const auto file = dir / "shot.png";
        std::string input;
        for (const std::string& c : commands) input += c + "\n";
        input += fmt::format(R"({{"cmd":"screenshot","file":"{}"}})", file.string()) + "\n";
        auto run =
            DriverProcess::Run({"--drive", "--scene", scene, "--size", fmt::format("{}x{}", kWidth, kHeight),
                                "--data-dir", (dir / "data").string()},
                               input);
        EXPECT_EQ(run.code, 0) << run.err;
        auto image = ReadPng(file);
        std::filesystem::remove_all(dir);
        if (!image.ok()) {
            ADD_FAILURE() << image.error();
            return {};
        }
        return std::move(image.value());
    }

    // Where the jet leaves the nozzle, on the screen, once the gun has aimed.
    Vec2 NozzleOnScreen() {
        EXPECT_TRUE(Engine::Main().LoadNow("aim_test").ok());
        Step(2);
        const auto* aim = Find("Player/Eye/Gun")->Get<JetAim>();
        const auto* camera = Find("Player/Eye")->Get<Camera>();
        const Vec3 s = camera->WorldToScreenPoint(aim->JetStart(), {kWidth, kHeight});
        return {s.x, s.y};
    }
};

TEST_F(AimPictureTest, TheCleanPatchIsCentredOnTheCrosshair) {
    // Spray for a second, then turn the water off and let the droplets and the sheen go.
    const ImageData image =
        Shot({R"({"cmd":"step","frames":60})",
              R"({"cmd":"set","target":{"type":"MobileInput"},"field":"isPressureOn","value":false})",
              R"({"cmd":"step","frames":90})"});
    ASSERT_FALSE(image.rgba.empty());
    // The wall fills the middle of the view; the patch lies well inside this window round the centre.
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = static_cast<int>(kCrosshair.y) - 90; y <= static_cast<int>(kCrosshair.y) + 90; ++y)
        for (int x = static_cast<int>(kCrosshair.x) - 120; x <= static_cast<int>(kCrosshair.x) + 120; ++x)
            if (LooksClean(At(image, x, y))) {
                sumX += x;
                sumY += y;
                ++count;
            }
    ASSERT_GT(count, 200) << "a second of spraying leaves a visible clean patch";
    EXPECT_NEAR(sumX / count, kCrosshair.x, 4.0);
    EXPECT_NEAR(sumY / count, kCrosshair.y, 4.0);
    // The corner of the wall, far from the crosshair, is still dirty.
    EXPECT_FALSE(
        LooksClean(At(image, static_cast<int>(kCrosshair.x) - 200, static_cast<int>(kCrosshair.y) + 130)));
}

// How far from the nozzle, along the screen line towards the crosshair, the farthest jet pixel lies.
double JetReachOnScreen(const ImageData& image, Vec2 nozzle) {
    const Vec2 along = glm::normalize(kCrosshair - nozzle);
    const Vec2 across(-along.y, along.x);
    const float length = glm::length(kCrosshair - nozzle);
    double farthest = 0;
    for (float t = 0; t < length * 1.5f; t += 0.5f)
        for (float s = -3; s <= 3; s += 1) {
            const Vec2 p = nozzle + along * t + across * s;
            if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
            if (LooksWatery(At(image, static_cast<int>(p.x), static_cast<int>(p.y))))
                farthest = std::max<double>(farthest, t);
        }
    return farthest;
}

TEST_F(AimPictureTest, TheJetEndsOnTheSurfaceItHitsOrFadesShortOfOneOutOfReach) {
    const Vec2 nozzle = NozzleOnScreen();
    const double toCrosshair = glm::length(kCrosshair - nozzle);
    ASSERT_GT(toCrosshair, 100.0) << "the nozzle sits low and to the right of the crosshair";
    struct Case {
        const char* name;
        float reach;  // the gun's ray distance; the wall stands 4 m ahead
        bool hits;
    };
    for (const Case& c : {Case{"in reach", 9.0f, true}, Case{"out of reach", 3.0f, false}}) {
        SCOPED_TRACE(c.name);
        // No splash, so the only water near the wall is the jet and its spray.
        const ImageData image = Shot(
            {R"({"cmd":"set","target":{"path":"Player/Eye/Gun/Splash","type":"ParticleSystem"},"field":"emissionRate","value":0})",
             fmt::format(
                 R"({{"cmd":"set","target":{{"type":"WasherGun"}},"field":"raycastDistance","value":{}}})",
                 c.reach),
             R"({"cmd":"step","frames":30})"});
        ASSERT_FALSE(image.rgba.empty());
        const double reach = JetReachOnScreen(image, nozzle);
        if (c.hits) {
            EXPECT_NEAR(reach, toCrosshair, 6.0) << "the jet's drawn end lies where its rays meet the wall";
        } else {
            EXPECT_LT(reach, toCrosshair - 15.0)
                << "a jet that cannot reach the wall ends visibly short of it";
            EXPECT_GT(reach, toCrosshair * 0.4) << "but it is still drawn";
        }
    }
}

TEST_F(AimPictureTest, AgainstAWallTheGunStaysInFrontOfIt) {
    const Vec2 nozzle = NozzleOnScreen();
    // The wall stands between the eye and the nozzle; nothing splashes over the gun.
    const ImageData image = Shot(
        {R"({"cmd":"set","target":{"path":"Player/Eye/Gun/Splash","type":"ParticleSystem"},"field":"emissionRate","value":0})",
         R"({"cmd":"step","frames":20})"},
        "aim_test_against_wall");
    ASSERT_FALSE(image.rgba.empty());
    // Just behind the nozzle's tip, on the gun's side of it.
    const Vec2 behind = nozzle + glm::normalize(nozzle - kCrosshair) * 8.0f;
    int gunPixels = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (LooksLikeTheGun(At(image, static_cast<int>(behind.x) + dx, static_cast<int>(behind.y) + dy)))
                ++gunPixels;
    EXPECT_GE(gunPixels, 20) << "the nozzle is drawn over the wall, not hidden in it";
}

}  // namespace
}  // namespace jw::test
