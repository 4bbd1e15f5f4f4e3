// Camera: which camera is current, and the mapping between screen pixels (origin bottom-left) and
// world rays and points in the engine's left-handed space.
#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "support/EngineFixture.hpp"

namespace jw {
namespace {

// The centre pixel is (800, 450), and the sides are 16:9, so the horizontal view is wider than the
// vertical one.
constexpr Vec2 kScreen{1600, 900};

// Measures the length of the difference, so one tolerance bounds the whole vector and not each
// axis: an error of 0.0008 on two axes adds up to about 0.0011 and fails at the default.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, tolerance)
        << "got (" << got.x << ", " << got.y << ", " << got.z << ") want (" << want.x << ", " << want.y
        << ", " << want.z << ")";
}

class CameraTest : public test::EngineFixture {
  protected:
    // `transform` must hold at least one JSON member, because a comma follows it whatever it is.
    // `fields` may be empty, and its comma is then left out.
    Camera& Eye(const std::string& transform, const std::string& fields = "") {
        LoadText(R"({"objects": [{"name": "Eye", )" + transform + R"(, "components": [{"type": "Camera")" +
                 (fields.empty() ? "" : ", " + fields) + "}]}]}");
        return *Find("Eye")->Get<Camera>();
    }
};

TEST_F(CameraTest, CurrentIsTheFirstRunningCameraInSceneOrder) {
    LoadText(R"({"objects": [
        {"name": "Hidden", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Rig", "children": [{"name": "Main", "components": [{"type": "Camera"}, {"type": "Light"}]}]},
        {"name": "Other", "components": [{"type": "Camera"}]}]})");
    // Hidden is listed first but is inactive, so it is passed over. Main wins over Other because
    // the order goes down into Rig's children before it moves on to the next root object.
    EXPECT_EQ(Camera::Current(), Find("Rig/Main")->Get<Camera>());
    EXPECT_EQ(Light::Current(), Find("Rig/Main")->Get<Light>());
    Find("Rig/Main")->Get<Camera>()->Enabled(false);
    EXPECT_EQ(Camera::Current(), Find("Other")->Get<Camera>());
    Find("Other")->SetActive(false);
    EXPECT_EQ(Camera::Current(), nullptr);
}

TEST_F(CameraTest, TheCentreRayLooksForwardFromTheNearPlane) {
    Camera& cam = Eye(R"("position": [1, 2, 3], "euler": [0, 90, 0])", R"("nearClip": 0.5)");
    // A yaw of 90 degrees turns forward from +z to +x, and the near plane at 0.5 moves the origin
    // from x = 1 to x = 1.5.
    const Camera::Ray ray = cam.ScreenPointToRay(kScreen * 0.5f, kScreen);
    ExpectNear(ray.direction, {1, 0, 0});
    ExpectNear(ray.origin, {1.5f, 2, 3});
}

TEST_F(CameraTest, ScreenPixelsMapToTheSidesOfTheView) {
    // Looking along +z from the origin with a 90 degree vertical view on a square screen, the screen's
    // edges sit at 45 degrees. The bottom-left pixel is the origin of screen space.
    Camera& cam = Eye(R"("position": [0, 0, 0])", R"("fieldOfView": 90)");
    const Vec2 square{800, 800};
    struct Case {
        Vec2 px;
        Vec3 along;
    };
    const Case cases[] = {
        {{400, 800}, {0, 1, 1}}, {{400, 0}, {0, -1, 1}}, {{800, 400}, {1, 0, 1}},
        {{0, 400}, {-1, 0, 1}},  {{0, 0}, {-1, -1, 1}},  {{800, 800}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.px.x << "," << c.px.y);
        ExpectNear(cam.ScreenPointToRay(c.px, square).direction, glm::normalize(c.along));
        // Multiplying by 7 cancels out in the perspective divide, so the pixel is unchanged. The
        // returned z is depth along the view axis, not distance: the corner point (7, 7, 7) is
        // about 12.1 away but still gives 7.
        const Vec3 screen = cam.WorldToScreenPoint(c.along * 7.0f, square);
        EXPECT_NEAR(screen.x, c.px.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.px.y, 1e-2f);
        EXPECT_NEAR(screen.z, 7.0f, 1e-4f);
    }
}

TEST_F(CameraTest, WorldToScreenUndoesScreenPointToRay) {
    Camera& cam = Eye(R"("position": [3, 1.5, -4], "euler": [20, -35, 0])", R"("fieldOfView": 60)");
    for (const Vec2 px : {Vec2{0, 0}, Vec2{1600, 900}, Vec2{123, 777}, Vec2{800, 450}, Vec2{1500, 20}}) {
        SCOPED_TRACE(::testing::Message() << px.x << "," << px.y);
        const Camera::Ray ray = cam.ScreenPointToRay(px, kScreen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The point lies 12 units along a slanted ray, so its depth changes with the pixel and
        // only its sign is checked below.
        const Vec3 back = cam.WorldToScreenPoint(ray.PointAt(12.0f), kScreen);
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);
    }
    // A point behind the camera has a negative depth.
    const Vec3 behind = cam.GetTransform().Position() - cam.GetTransform().Forward() * 2.0f;
    EXPECT_NEAR(cam.WorldToScreenPoint(behind, kScreen).z, -2.0f, 1e-4f);
}

}  // namespace
}  // namespace jw
