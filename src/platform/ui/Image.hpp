// A sprite (or a plain colour block when there is none), optionally cut by a fill amount: the HUD's
// bars are images whose fill follows a value. The component's Enabled flag is its draw switch: a
// disabled image neither draws nor takes hits.
#pragma once

#include "platform/render/Texture.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/WidgetEnums.hpp"

namespace jw {

class Image : public Graphic {
  public:
    static constexpr const char* kTypeName = "Image";
    TexturePtr sprite;
    float fillAmount = 1;  // 0..1; the renderer clamps
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // which side or point the fill starts from, per method
    bool preserveAspect = false;

    static void Describe(TypeBuilder<Image>& t);
};

}  // namespace jw
