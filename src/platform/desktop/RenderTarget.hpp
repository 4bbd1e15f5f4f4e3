// An offscreen frame: colour and depth the renderer can draw into and read back, the same size
// whatever the window is. Picture tests and benchmarks draw here; needs a current GL context.
#pragma once

#include <memory>

#include "platform/base/Result.hpp"

namespace jw {

class RenderTarget {
  public:
    static Result<std::unique_ptr<RenderTarget>> Make(int width, int height);
    struct Key {};
    RenderTarget(Key, int width, int height);
    ~RenderTarget();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws and reads go here from now on.
    void Bind() const;
    // Back to the window's own framebuffer.
    static void BindWindow();
    // The GL framebuffer's name, for blits.
    unsigned int FramebufferId() const;

  private:
    struct Objects;
    int width_;
    int height_;
    std::unique_ptr<Objects> objects_;
};

}  // namespace jw
