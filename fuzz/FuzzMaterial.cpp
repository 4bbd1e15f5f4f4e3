// Material files through the real reader.
#include "FuzzSupport.hpp"
#include "platform/render/MaterialFile.hpp"

// Neither outcome of the parse is checked: a refused file is as good as an accepted one, and only
// a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jw::fuzz::InitEngineOnce();
    auto material = jw::MaterialFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                            "materials/fuzz.json");
    (void)material;
    return 0;
}
