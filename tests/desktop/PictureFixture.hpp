// Picture tests: the real renderer drawing a scene into an offscreen frame of a hidden window, and the
// pixels read back. Needs a display (./check gives it a virtual one under Xvfb); where no window can be
// opened at all, the tests are skipped with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/RenderTarget.hpp"
#include "platform/desktop/Renderer.hpp"
#include "platform/desktop/Window.hpp"
#include "support/EngineFixture.hpp"

namespace jw::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int Brightness() const { return r + g + b; }
};

// One frame read back: RGBA8 rows from the bottom, as the screen space counts them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Rgb At(int x, int y) const;
    Rgb At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

class PictureFixture : public EngineFixture {
  protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Draws the current scene and reads the whole frame back.
    Picture Render();
    Renderer& GetRenderer() { return *renderer_; }

  private:
    static std::unique_ptr<Window>& SharedWindow();
    static std::string& OpenError();
    std::unique_ptr<RenderTarget> target_;
    std::unique_ptr<Renderer> renderer_;
    int frames_ = 0;
};

}  // namespace jw::test
