// A mesh: positions, normals, the first texture-coordinate set and triangle indices. Meshes are shared
// assets (std::shared_ptr) loaded by name through the AssetLibrary; colliders and renderers that use
// the same mesh share one copy and whatever is built from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Codec.hpp"

namespace jw {

class Mesh {
  public:
    std::string name;  // the asset name it was loaded under, or a made-up one
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;  // bottom-left origin, v up
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
    // Bumped by whoever edits the arrays, so renderers know to upload again.
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

  private:
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

template <>
struct Codec<MeshPtr> {
    static constexpr const char* kName = "mesh asset";
    static Status Read(const Value& v, MeshPtr& out, const ReadContext&);
    static Value Write(const MeshPtr& m) { return m ? Value(m->name) : Value(); }
};

}  // namespace jw
