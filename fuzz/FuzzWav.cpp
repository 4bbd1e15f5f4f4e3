// WAV files through the real reader.
#include "FuzzSupport.hpp"
#include "platform/assets/WavFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto sound = jw::ReadWav(jw::fuzz::WriteScratch("fuzz.wav", data, size));
    (void)sound;
    return 0;
}
