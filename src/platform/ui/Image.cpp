/*
 * Registers an image's sprite, fill and aspect fields with the type builder by name, fillAmount
 * with its range of 0 to 1.
 */
#include "platform/ui/Image.hpp"

namespace jw {

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("sprite", &Image::sprite);
    t.Field("fillAmount", &Image::fillAmount).Range(0, 1).Doc("how much of the image shows, from 0 to 1");
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace jw
