/*
 * Registers the raw image's texture and uvRect fields by name.
 */
#include "platform/ui/RawImage.hpp"

namespace jw {

void RawImage::Describe(TypeBuilder<RawImage>& t) {
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}

}  // namespace jw
