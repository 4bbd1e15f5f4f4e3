#include "platform/render/Mesh.hpp"

#include "platform/assets/AssetLibrary.hpp"

namespace jw {

Status Codec<MeshPtr>::Read(const Value& v, MeshPtr& out, const ReadContext&) {
    if (v.IsNull()) {
        out = nullptr;
        return {};
    }
    if (v.GetKind() != Value::Kind::String) return codec::Mismatch("a mesh asset name", v);
    auto mesh = AssetLibrary::Main().LoadMesh(v.AsString());
    if (!mesh) return Error{mesh.error()};
    out = std::move(mesh.value());
    return {};
}

}  // namespace jw
