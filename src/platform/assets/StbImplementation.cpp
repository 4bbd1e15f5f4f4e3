// The one compiled copy of stb_image in the engine library; everything else includes the header only.
#include "platform/assets/ImageFile.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == jw::kMaxImageSide, "stb's own limit backs up ReadPng's check");
