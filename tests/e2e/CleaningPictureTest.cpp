// What a player sees of cleaning: the real binary draws the cleaning test scene after three seconds
// with the pressure off and with it on from the start; where the gun's rays hit the ball, the mud has
// gone and the red paint shows, and the rest of the ball and the yard look as before. Needs a display
// (./check gives the tests a virtual one).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/WasherGun.hpp"
#include "platform/assets/ImageFile.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "support/DriverProcess.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Rgb {
    int r, g, b;
};

Rgb At(const ImageData& image, Vec2 p) {
    const size_t i = (static_cast<size_t>(p.y) * image.width + static_cast<size_t>(p.x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Mud is brown (red, then green well above blue); the ball's clean paint is a crimson (red, then blue
// above green).
bool LooksMuddy(Rgb c) {
    return c.r > c.g && c.g > c.b + 10;
}
bool LooksClean(Rgb c) {
    return c.r > c.g + 15 && c.b > c.g + 3;
}

class CleaningPictureTest : public EngineFixture {
  protected:
    ImageData Shot(const std::string& scene) {
        const auto dir = FreshTempDir("picture");
        const auto file = dir / "shot.png";
        auto run = DriverProcess::Run({"--scene", scene, "--size", "640x360", "--screenshot", file.string(),
                                       "--after", "3", "--data-dir", dir.string()});
        EXPECT_EQ(run.code, 0) << run.err;
        auto image = ReadPng(file);
        std::filesystem::remove_all(dir);
        if (!image.ok()) {
            ADD_FAILURE() << image.error();
            return {};
        }
        EXPECT_EQ(image.value().width, kWidth);
        EXPECT_EQ(image.value().height, kHeight);
        return std::move(image.value());
    }
    // Where each of the gun's rays meets the ball, on the screen of the player's camera.
    std::vector<Vec2> RayHitsOnScreen() {
        EXPECT_TRUE(Engine::Main().LoadNow("cleaning_test").ok());
        Step();
        const auto* gun = Find("Cleaning Test/Player/Camera/Gun")->Get<WasherGun>();
        const auto* camera = Find("Cleaning Test/Player/Camera")->Get<Camera>();
        const Vec3 from = gun->shootOrigin->GetTransform().Position();
        std::vector<Vec2> hits;
        for (const Ref<SceneObject>& point : gun->rayHits) {
            auto hit = Physics::Raycast(from, point->GetTransform().Position() - from, gun->raycastDistance);
            EXPECT_TRUE(hit && hit->collider->Object() == Find("Cleaning Test/Yard/Ball"));
            if (!hit) continue;
            const Vec3 screen = camera->WorldToScreenPoint(hit->point, {kWidth, kHeight});
            hits.emplace_back(screen.x, screen.y);
        }
        return hits;
    }
};

TEST_F(CleaningPictureTest, TheSprayedPatchShowsCleanWhereTheRaysHitAndNowhereElse) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display to draw in (./check runs these under Xvfb)";
    const std::vector<Vec2> hits = RayHitsOnScreen();
    ASSERT_EQ(hits.size(), 10u);
    const ImageData before = Shot("cleaning_test");
    const ImageData after = Shot("cleaning_test_spraying");
    ASSERT_FALSE(before.rgba.empty() || after.rgba.empty());

    int cleanHits = 0;
    for (Vec2 hit : hits) {
        const Rgb was = At(before, hit), now = At(after, hit);
        EXPECT_TRUE(LooksMuddy(was)) << "at " << hit.x << ", " << hit.y << ": " << was.r << " " << was.g
                                     << " " << was.b;
        if (LooksClean(now)) ++cleanHits;
    }
    // A droplet of the spray may sit on a hit point in the picture.
    EXPECT_GE(cleanHits, 8) << "of the 10 points where the rays hit";

    // The top of the ball, away from the rays, and the sky are as they were.
    const Vec3 top = Find("Cleaning Test/Player/Camera")
                         ->Get<Camera>()
                         ->WorldToScreenPoint(Vec3(0, 2.3f, 3.4f), {kWidth, kHeight});
    for (Vec2 p : {Vec2(top.x, top.y), Vec2(320, 330), Vec2(100, 250)}) {
        const Rgb was = At(before, p), now = At(after, p);
        EXPECT_NEAR(now.r, was.r, 6) << p.x << ", " << p.y;
        EXPECT_NEAR(now.g, was.g, 6) << p.x << ", " << p.y;
        EXPECT_NEAR(now.b, was.b, 6) << p.x << ", " << p.y;
    }
    EXPECT_TRUE(LooksMuddy(At(after, {top.x, top.y})));
}

}  // namespace
}  // namespace jw::test
