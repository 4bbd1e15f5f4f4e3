// A shader file that is missing or does not compile: reported once with the file and the compiler's
// words, its objects drawn flat magenta, and everything else drawn as usual.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PictureFixture.hpp"
#include "platform/base/AssetPaths.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace jw::test {
namespace {

// Three quads side by side, left to right: a broken "standard", a missing "unlit", a sound "tint".
const char* kScene = R"({"objects": [
  {"name": "Camera", "position": [0, 0, -4], "components": [{"type": "Camera"}]},
  {"name": "Broken", "position": [-2.2, 0, 0], "components": [{"type": "MeshRenderer"}]},
  {"name": "Missing", "position": [0, 0, 0], "components": [{"type": "MeshRenderer"}]},
  {"name": "Sound", "position": [2.2, 0, 0], "components": [{"type": "MeshRenderer"}]}
]})";

// The squares are 2 wide and their centres 2.2 apart, so a gap of 0.2 keeps each one's pixels its
// own. The normals point along -z, towards the camera at z = -4.
MeshPtr Square() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "square";
    mesh->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->normals.assign(4, Vec3(0, 0, -1));
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

// The margins allow for slight rounding but shut out the green that the materials ask for, so
// magenta can only come from the fallback.
bool IsMagenta(Rgb c) {
    return c.r > 240 && c.g < 15 && c.b > 240;
}

class ShaderFallbackPictureTest : public PictureFixture {
  protected:
    void SetUp() override {
        PictureFixture::SetUp();
        if (IsSkipped()) return;
        // A copy of the shipped shaders with one broken and one taken away.
        oldData_ = AssetPaths::DataRoot();
        // The process id keeps test processes running side by side out of each other's folder; a
        // leftover from an earlier process with the same id is removed first.
        root_ = std::filesystem::temp_directory_path() / ("jetwash-shaders-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::copy(oldData_ / "shaders", root_ / "shaders");
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before any shader is read. The undeclared name makes compilation fail and
        // gives the test a word to look for in the log.
        std::ofstream(root_ / "shaders/standard.frag")
            << "#version 330 core\nout vec4 fragColor;\n"
               "void main() { fragColor = vec4(1.0) * undefinedThing; }\n";
        std::filesystem::remove(root_ / "shaders/unlit.frag");
        // Only the data root moves; the baked root is passed back unchanged. This has to happen
        // before the first Render, which needs the altered shaders.
        AssetPaths::SetRoots(root_, AssetPaths::BakedRoot());

        LoadText(kScene);
        // All three objects get the same mesh and the same green, so a difference on screen comes
        // from the shader alone.
        const auto use = [&](const char* object, const char* shader) {
            auto* r = Find(object)->Get<MeshRenderer>();
            r->mesh = Square();
            r->SharedMaterial(std::make_shared<Material>(shader, object));
            r->GetMaterial()->SetColor("_Color", {0.2f, 0.8f, 0.2f, 1});
        };
        use("Broken", "standard");
        use("Missing", "unlit");
        use("Sound", "tint");
    }
    void TearDown() override {
        // After a skipped SetUp both paths are still empty: the roots were never changed and there
        // is no folder to remove.
        if (!oldData_.empty()) AssetPaths::SetRoots(oldData_, AssetPaths::BakedRoot());
        std::error_code ec;
        // The error code overload keeps a failed removal from throwing out of TearDown.
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
        PictureFixture::TearDown();
    }
    // Projects the object's origin, which is the middle of its square, to the pixel position that
    // Picture::At expects.
    Vec2 CentreOf(const char* object) {
        const Vec3 p = Find("Camera")->Get<Camera>()->WorldToScreenPoint(
            Find(object)->GetTransform().Position(), {kWidth, kHeight});
        return {p.x, p.y};
    }

    std::filesystem::path oldData_;
    std::filesystem::path root_;
};

TEST_F(ShaderFallbackPictureTest, BrokenOrMissingShaderDrawsMagentaAndIsReportedOnce) {
    const Picture first = Render();
    // The second frame meets the same two bad shaders again, which is what puts reporting once to
    // the test; the colours must hold in both frames.
    const Picture second = Render();
    for (const Picture* p : {&first, &second}) {
        EXPECT_TRUE(IsMagenta(p->At(CentreOf("Broken"))));
        EXPECT_TRUE(IsMagenta(p->At(CentreOf("Missing"))));
        const Rgb sound = p->At(CentreOf("Sound"));
        EXPECT_FALSE(IsMagenta(sound));
        EXPECT_GT(sound.g, sound.r + 60) << "the sound shader draws its green";
    }
    int broken = 0, missing = 0;
    for (const std::string& line : Log::Texts(LogLevel::Error)) {
        if (line.find("shaders/standard.frag") != std::string::npos) {
            ++broken;
            // Naming the file is not enough: the same log entry must also carry the compiler's
            // message.
            EXPECT_NE(line.find("undefinedThing"), std::string::npos) << "the compiler's log: " << line;
        }
        if (line.find("shaders/unlit.frag") != std::string::npos) ++missing;
    }
    // Exactly one: zero would mean a silent fallback, two a report repeated with the second frame.
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(missing, 1);
}

}  // namespace
}  // namespace jw::test
