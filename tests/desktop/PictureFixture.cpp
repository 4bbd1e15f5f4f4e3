/*
 * Opens one hidden window per test suite and, for each test, makes a fresh render target and
 * renderer that draw the current scene and read its pixels back. The window must exist before
 * either is made and outlive both, so it is opened and closed at suite level while they come and
 * go in SetUp and TearDown. A failed opening is remembered as text and turns each test into a
 * skip.
 */
#include "PictureFixture.hpp"

#include <cstdlib>

#include "platform/desktop/PngWriter.hpp"
#include "platform/ui/Screen.hpp"

namespace jw::test {

Rgb Picture::At(int x, int y) const {
    // A point off the frame gives -1 in each channel, which no real pixel can have.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

std::unique_ptr<Window>& PictureFixture::SharedWindow() {
    static std::unique_ptr<Window> window;
    return window;
}

std::string& PictureFixture::OpenError() {
    static std::string error;
    return error;
}

void PictureFixture::SetUpTestSuite() {
    if (SharedWindow()) return;
    Window::Options options;
    options.title = "Jetwash picture test";
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    auto window = Window::Open(options);
    if (window) {
        SharedWindow() = std::move(window.value());
    } else {
        OpenError() = window.error();
    }
}

void PictureFixture::TearDownTestSuite() {
    SharedWindow().reset();
}

void PictureFixture::SetUp() {
    EngineFixture::SetUp();
    // The skip leaves only this SetUp, so a derived SetUp has to ask IsSkipped before it uses the
    // renderer. TearDown still runs, and its resets accept the null pointers.
    if (!SharedWindow())
        GTEST_SKIP() << "no window could be opened, so nothing can be drawn: " << OpenError();
    auto target = RenderTarget::Make(kWidth, kHeight);
    ASSERT_TRUE(target.ok()) << target.error();
    target_ = std::move(target.value());
    renderer_ = std::make_unique<Renderer>();
    Screen::Set(kWidth, kHeight);
}

void PictureFixture::TearDown() {
    renderer_.reset();
    target_.reset();
    Screen::Set(Screen::kDefaultWidth, Screen::kDefaultHeight);
    EngineFixture::TearDown();
}

Picture PictureFixture::Render() {
    target_->Bind();
    renderer_->Draw(CurrentScene(), kWidth, kHeight);
    Picture p{kWidth, kHeight, renderer_->ReadPixels(0, 0, kWidth, kHeight)};
    // To look at what a test saw: JETWASH_PICTURE_DIR=/some/folder keeps every frame as a PNG.
    if (const char* dir = std::getenv("JETWASH_PICTURE_DIR"); dir && *dir) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised tests have slashes in their names, which would otherwise be taken for
        // folders: Sizes/HiddenTextPictureTest becomes Sizes_HiddenTextPictureTest.
        for (char& c : name)
            if (c == '/') c = '_';
        const auto file = std::filesystem::path(dir) / (name + "-" + std::to_string(++frames_) + ".png");
        if (Status s = WritePng(file, kWidth, kHeight, p.rgba); !s) ADD_FAILURE() << s.error();
    }
    return p;
}

}  // namespace jw::test
