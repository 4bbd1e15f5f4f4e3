// Binary glTF files through the real reader (and tinygltf behind it). A plain buffer file lies beside
// the mesh, so inputs that name an external buffer reach it too.
#include "FuzzSupport.hpp"
#include "platform/assets/MeshFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool buffer = [] {
        const uint8_t bytes[48] = {0, 0, 0, 0, 0, 0, 128, 63, 0, 0, 0, 0, 0, 0, 128, 63, 0, 0, 128, 63};
        jw::fuzz::WriteScratch("buffer.bin", bytes, sizeof bytes);
        return true;
    }();
    (void)buffer;
    auto mesh = jw::ReadGlb(jw::fuzz::WriteScratch("fuzz.glb", data, size));
    if (mesh) {
        for (uint32_t index : mesh->indices)
            if (index >= mesh->positions.size()) std::abort();  // the reader promises real vertices
        if (mesh->normals.size() != mesh->positions.size() || mesh->uvs.size() != mesh->positions.size())
            std::abort();
    }
    return 0;
}
