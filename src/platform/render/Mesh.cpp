/*
 * Reads a mesh reference by giving ReadAssetName a loader that fetches the named mesh from the
 * main AssetLibrary.
 */
#include "platform/render/Mesh.hpp"

#include "platform/assets/AssetCodec.hpp"
#include "platform/assets/AssetLibrary.hpp"

namespace jw {

Status Codec<MeshPtr>::Read(const Value& v, MeshPtr& out, const ReadContext&) {
    return ReadAssetName(v, out, "a mesh asset name",
                         [](std::string_view name) { return AssetLibrary::Main().LoadMesh(name); });
}

}  // namespace jw
