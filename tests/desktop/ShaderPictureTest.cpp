// Every shader the game ships compiles on this driver and draws its object: a row of quads, one per
// mesh shader, and a particle spray, each checked against the fallback's magenta and the sky.
#include <gtest/gtest.h>

#include "PictureFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace jw::test {
namespace {

// Builds one scene in SetUp, renders it and judges the picture by sampling pixels at projected
// world points. The kCases table drives both ends: SetUp makes a quad object named after each
// shader, and the first test samples the same x positions, so a new entry gets its quad and its
// checks together. Screen maps a world point to picture coordinates through the scene's camera,
// and IsMagenta and IsSky classify the pixel found there. The second test adds two quads of its
// own to that scene and borrows the shared mesh.
struct ShaderCase {
    const char* shader;
    float x;  // where its quad stands
};

// Centres stand 2 apart and a quad is 1.6 wide, which leaves 0.4 of sky between neighbours:
// standard ends at x = -4.2 and dirty_surface starts at -3.8.
constexpr ShaderCase kCases[] = {{"standard", -5}, {"dirty_surface", -3}, {"tint", -1},
                                 {"dissolve", 1},  {"unlit", 3},          {"water_jet", 5}};

// The black clear colour is what IsSky relies on to tell background from drawn objects.
const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -8], "components": [{"type": "Camera", "clearColor": [0, 0, 0, 1]}]},
  {"name": "Sun", "euler": [30, 20, 0], "components": [{"type": "Light"}]},
  {"name": "Spray", "position": [0, -2.5, 0], "euler": [-60, 0, 0],
   "components": [{"type": "ParticleSystem", "emissionRate": 200, "startSpeed": 2, "lifetime": 1,
                   "startSize": 0.3, "startColor": [0.4, 0.7, 1, 1], "endColor": [0.4, 0.7, 1, 1]}]}
]})";

bool IsMagenta(Rgb c) {
    return c.r > 240 && c.g < 15 && c.b > 240;
}
// A shader that draws its quad black counts as sky too, so it fails the test as a hole.
bool IsSky(Rgb c) {
    return c.Brightness() < 6;
}

class ShaderPictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked again
        // here before the scene is touched.
        if (IsSkipped()) return;
        LoadText(kScene);
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "quad";
        mesh->positions = {{-0.8f, -0.8f, 0}, {0.8f, -0.8f, 0}, {0.8f, 0.8f, 0}, {-0.8f, 0.8f, 0}};
        mesh->normals.assign(4, Vec3(0, 0, -1));
        mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        for (const ShaderCase& c : kCases) {
            SceneObject* o = CurrentScene().CreateObject(c.shader);
            o->GetTransform().LocalPosition({c.x, 0.5f, 0});
            auto* r = o->AddComponent<MeshRenderer>();
            r->mesh = mesh;
            // Each quad has its own material, so the settings below reach one quad only.
            r->SharedMaterial(std::make_shared<Material>(c.shader, c.shader));
        }
        Find("water_jet")->Get<MeshRenderer>()->GetMaterial()->Transparent(true);
        Find("dissolve")->Get<MeshRenderer>()->GetMaterial()->SetFloat("_DissolveAmount", 0.5f);
        Find("tint")->Get<MeshRenderer>()->GetMaterial()->SetColor("_tintColor", {1, 0, 0, 1});
        Find("tint")->Get<MeshRenderer>()->GetMaterial()->SetFloat("_tintAmount", 1.0f);
        Step(30);  // the spray gets going
    }
    Vec2 Screen(Vec3 world) {
        const Vec3 p = Find("Camera")->Get<Camera>()->WorldToScreenPoint(world, {kWidth, kHeight});
        return {p.x, p.y};
    }
};

TEST_F(ShaderPictureTest, EveryShippedShaderDrawsItsObject) {
    const uint64_t firstLine = Log::Next();
    const Picture picture = Render();
    for (const ShaderCase& c : kCases) {
        // A 5 x 5 grid over the quad: none magenta, and for all but dissolve none the sky.
        int sky = 0, magenta = 0;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                // Samples span 0.6 either side of the centre while the quad spans 0.8, so none
                // falls on an edge: for unlit at x = 3 they run from 2.4 to 3.6.
                const Rgb p = picture.At(Screen({c.x - 0.6f + 0.3f * i, 0.5f - 0.6f + 0.3f * j, 0}));
                sky += IsSky(p);
                magenta += IsMagenta(p);
            }
        EXPECT_EQ(magenta, 0) << c.shader << " fell back to magenta";
        if (std::string_view(c.shader) == "dissolve") {
            // Of the 25 samples, 3 to 22 may be sky.
            EXPECT_GT(sky, 2) << "half dissolved: some of it is gone";
            EXPECT_LT(sky, 23) << "half dissolved: some of it is left";
        } else {
            EXPECT_EQ(sky, 0) << c.shader << " left holes";
        }
    }
    const Rgb tinted = picture.At(Screen({-1, 0.5f, 0}));
    EXPECT_GT(tinted.r, tinted.g + 80) << "a full red tint";
    int spray = 0;
    for (int y = 0; y < kHeight / 3; ++y)
        for (int x = kWidth / 3; x < 2 * kWidth / 3; ++x) spray += !IsSky(picture.At(x, y));
    EXPECT_GT(spray, 200) << "the particles show below the quads";
    for (const LogLine& line : Log::Since(firstLine)) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Whether a surface is see-through is its material's switch, whatever its shader: a half-clear unlit
// white quad in front of a red one lets the red through only when its material is marked transparent.
TEST_F(ShaderPictureTest, TransparencyIsTheMaterialsSwitch) {
    if (IsSkipped()) return;
    SceneObject* behind = CurrentScene().CreateObject("Behind");
    // The camera looks from z = -8, so z = 1 lies behind the veil at z = 0. At y = 2.4 both quads
    // start at 1.6, clear of the row, which ends at 1.3.
    behind->GetTransform().LocalPosition({0, 2.4f, 1});
    auto* red = behind->AddComponent<MeshRenderer>();
    red->mesh = Find("unlit")->Get<MeshRenderer>()->mesh;
    red->SharedMaterial(std::make_shared<Material>("unlit", "red"));
    red->GetMaterial()->SetColor("_Color", {1, 0, 0, 1});
    SceneObject* front = CurrentScene().CreateObject("Front");
    front->GetTransform().LocalPosition({0, 2.4f, 0});
    auto* veil = front->AddComponent<MeshRenderer>();
    veil->mesh = red->mesh;
    veil->SharedMaterial(std::make_shared<Material>("unlit", "veil"));
    veil->GetMaterial()->SetColor("_Color", {1, 1, 1, 0.5f});
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "solid");
        veil->GetMaterial()->Transparent(transparent);
        const Rgb p = Render().At(Screen({0, 2.4f, 0}));
        if (transparent) {
            // An even mix of white and red is about 255 red and 128 green, a gap well over 80.
            EXPECT_GT(p.r, p.g + 80) << "the red quad shows through";
        } else {
            // Green decides it, since white has it in full and the red quad has none.
            EXPECT_GT(p.g, 200) << "the white quad hides the red one";
        }
    }
}

}  // namespace
}  // namespace jw::test
