// PNG files through the real reader (and stb behind it).
#include "FuzzSupport.hpp"
#include "platform/assets/ImageFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = jw::ReadPng(jw::fuzz::WriteScratch("fuzz.png", data, size));
    if (image && image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) std::abort();
    return 0;
}
