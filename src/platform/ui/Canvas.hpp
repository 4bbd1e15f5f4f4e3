// The root of a UI tree. Its rect covers the whole screen; the widgets under it are laid out in
// reference pixels and scaled to the screen by a factor that blends the width and height ratios on a
// logarithmic scale (0 follows the width, 1 the height), so the layout holds on phone and tablet
// shapes alike. Canvases with a higher sortOrder draw over, and take pointers before, lower ones.
#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"
#include "platform/ui/UiRect.hpp"

namespace jw {

class Canvas : public Component {
  public:
    static constexpr const char* kTypeName = "Canvas";
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    static void Describe(TypeBuilder<Canvas>& t);

    // Screen pixels per reference pixel.
    float ScaleFactor() const;
    UiRect ScreenRect() const;

    void OnCreate() override;

  private:
    float Scale(Vec2 screen) const;
    // The last factor worked out and what it was worked out from: every widget asks for it.
    mutable Vec4 scaledFrom_{0, 0, 0, 0};
    mutable float scaledMatch_ = -1;
    mutable float scale_ = 1;
};

}  // namespace jw
