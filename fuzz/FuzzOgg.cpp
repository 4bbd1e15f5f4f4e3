// Ogg Vorbis files through the real reader.
#include "FuzzSupport.hpp"
#include "platform/assets/OggFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto sound = jw::ReadOgg(jw::fuzz::WriteScratch("fuzz.ogg", data, size));
    (void)sound;
    return 0;
}
