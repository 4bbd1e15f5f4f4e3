// The gameplay HUD laid out on every screen shape a phone or tablet gives it, in the sandbox and in a
// gameplay scene. Held sideways (4:3 to 21:9), every control and readout lies on the screen, overlaps
// no other, stays off the gun as the camera draws it and off the middle of the screen where the
// crosshair is, and the thumb controls keep a thumb's size and take their own taps. Held upright, the
// turn-your-device cover fills the screen and takes every tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerFixture.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectWidget.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {
namespace {

struct Shape {
    const char* name;
    int width, height;
};

const Shape kShapes[] = {{"Hd720", 1280, 720},     {"Tablet4x3", 1440, 1080}, {"FullHd", 1920, 1080},
                         {"Phone19x9", 2340, 1080}, {"Wide21x9", 2520, 1080}, {"Upright", 1080, 2340}};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

// The smallest side a thumb control may have, as a share of the screen's height: about 9 mm on a
// phone held sideways.
constexpr float kThumbShare = 0.115f;
// The middle of the screen kept clear around the crosshair, as a share of the height each way.
constexpr float kCrosshairShare = 0.1f;
// How far the gun's sway and bob carry it, as a share of the height, on each side of its rest.
constexpr float kSwayShare = 0.02f;

std::string Overlapping(const UiRect& a, const UiRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f ? "overlap by " + std::to_string(w) + " x " + std::to_string(h) : "";
}

std::string Show(const UiRect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

struct Element {
    std::string path;
    UiRect rect;
    bool control;  // takes taps
};

class HudLayoutTest : public PlayerFixture,
                      public ::testing::WithParamInterface<std::tuple<const char*, Shape>> {
  protected:
    void TearDown() override {
        PlayerFixture::TearDown();
        Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    }

    void Enter(const std::string& scene, const Shape& shape) {
        Screen::Set(shape.width, shape.height);
        const auto file = AssetPaths::Resolve("scenes/" + scene + ".json");
        ASSERT_TRUE(file) << scene << " was not generated";
        std::ifstream in(file.value());
        std::ostringstream text;
        text << in.rdbuf();
        LoadText(text.str(), scene);
        Step(3);
        // The change-gun button shows once a second gun is owned; it must have its room then too.
        SceneObject* change = Find("Canvas/Change Gun");
        ASSERT_NE(change, nullptr);
        change->SetActive(true);
        Step(1);
    }

    // The HUD's shown parts: the canvas's active children but the crosshair itself.
    std::vector<Element> Shown() {
        std::vector<Element> shown;
        SceneObject* canvas = Find("Canvas");
        if (canvas == nullptr) return shown;
        for (const auto& child : canvas->Children()) {
            if (!child->ActiveInHierarchy() || child->Name() == "Crosshair") continue;
            const RectWidget* rect = child->Get<RectWidget>();
            if (rect == nullptr) continue;
            shown.push_back({"Canvas/" + child->Name(), rect->ScreenRect(), child->Get<Button>() != nullptr});
        }
        return shown;
    }

    SceneObject* Topmost(Vec2 at) const {
        const std::vector<Graphic*> hits = events_.HitTest(at);
        return hits.empty() ? nullptr : hits.front()->Object();
    }

    // Where the camera draws the guns' models (all five, as any may be held), with their sway.
    UiRect GunArea() {
        const Camera* camera = Get<Camera>("Player/Body/Eye");
        Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
        if (camera == nullptr) return {};
        for (int g = 0; g < 5; ++g) {
            SceneObject* model = Find("Player/Body/Eye/Weapon Sway/Gun " + std::to_string(g) + "/Model");
            if (model == nullptr) continue;
            const MeshRenderer* renderer = model->Get<MeshRenderer>();
            if (renderer == nullptr || !renderer->mesh) continue;
            for (const Vec3& p : renderer->mesh->positions) {
                const Vec3 at = camera->WorldToScreenPoint(model->GetTransform().PointToWorld(p));
                if (at.z <= 0) continue;
                low = {std::min(low.x, at.x), std::min(low.y, at.y)};
                high = {std::max(high.x, at.x), std::max(high.y, at.y)};
            }
        }
        const float sway = kSwayShare * static_cast<float>(Screen::Height());
        return {low.x - sway, low.y - sway, high.x - low.x + 2 * sway, high.y - low.y + 2 * sway};
    }
};

TEST_P(HudLayoutTest, ControlsStayOffEachOtherTheGunAndTheCrosshairOrTheCoverAsksToTurn) {
    const auto& [scene, shape] = GetParam();
    Enter(scene, shape);
    if (HasFatalFailure()) return;
    const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
    SceneObject* cover = Find("Turn Device/Screen");
    ASSERT_NE(cover, nullptr);

    if (shape.height > shape.width) {
        EXPECT_TRUE(cover->ActiveInHierarchy());
        EXPECT_EQ(cover->Get<RectWidget>()->ScreenRect(), (UiRect{0, 0, w, h}));
        for (Vec2 at : {Vec2{w * 0.5f, h * 0.5f}, Vec2{w * 0.85f, h * 0.2f}, Vec2{w * 0.15f, h * 0.15f}})
            EXPECT_EQ(Topmost(at), cover) << "a tap at " << at.x << ", " << at.y;
        return;
    }
    EXPECT_FALSE(cover->ActiveInHierarchy());

    const std::vector<Element> shown = Shown();
    ASSERT_GE(shown.size(), 7u) << "the water and cleaning cards, the stick, jump, spray, nozzle, gun";
    const UiRect gun = GunArea();
    ASSERT_GT(gun.width, 0) << "no gun model was projected";
    EXPECT_GT(gun.x, w * 0.5f) << "the gun is drawn right of the middle " << Show(gun);
    const float keep = kCrosshairShare * h;
    const UiRect middle{w * 0.5f - keep, h * 0.5f - keep, 2 * keep, 2 * keep};

    for (size_t i = 0; i < shown.size(); ++i) {
        const Element& e = shown[i];
        const UiRect& r = e.rect;
        SCOPED_TRACE(e.path + " at " + Show(r));
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h) << "off the screen";
        EXPECT_EQ(Overlapping(r, gun), "") << "over the gun " << Show(gun);
        EXPECT_EQ(Overlapping(r, middle), "") << "over the crosshair";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_EQ(Overlapping(r, shown[j].rect), "") << "with " << shown[j].path << " " << Show(shown[j].rect);
        if (!e.control) continue;
        EXPECT_GE(std::min(r.width, r.height), kThumbShare * h) << "smaller than a thumb";
        SceneObject* hit = Topmost(r.Center());
        ASSERT_NE(hit, nullptr) << "nothing takes a tap at its centre";
        EXPECT_EQ(hit->Path().rfind(e.path, 0), 0u) << "its tap goes to " << hit->Path();
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudLayoutTest,
                         ::testing::Combine(::testing::Values("sandbox", "gameplay_0"), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace jw::test
