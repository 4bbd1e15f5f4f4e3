// MeshShape: one mesh's triangle tree for the collision library, with its own copies of the positions,
// indices and texture coordinates (the tree points into them; ray hits read them), so later edits of
// the Mesh cannot pull the arrays from under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Result.hpp"
#include "platform/math/Math.hpp"
#include "platform/physics/PhysicsWorld.hpp"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace jw {
class Mesh;
}

namespace jw::physics_detail {

class MeshTree;

class MeshShape {
  public:
    // Checks the mesh (index count and range, finite positions) and builds its tree.
    static Result<std::shared_ptr<const MeshShape>> Build(const Mesh& mesh, MeshTreeLayout layout);
    // Only Build makes these: the token is private.
    struct Token {
        explicit Token() = default;
    };
    explicit MeshShape(Token);
    ~MeshShape();
    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    // Non-const: scaled wrappers and queries take the tree by plain pointer, though none change it.
    btBvhTriangleMeshShape* Tree() const { return tree_.get(); }
    // The same tree's nodes, for our own ray walk.
    const MeshTree& Nodes() const { return *nodes_; }
    MeshTreeLayout Layout() const { return layout_; }
    uint64_t SourceVersion() const { return version_; }
    size_t TriangleCount() const { return indices_.size() / 3; }
    bool HasUv() const { return !uvs_.empty(); }
    // The corners of a triangle in mesh space and their texture coordinates.
    void Corners(int triangle, Vec3 out[3]) const;
    void CornerUvs(int triangle, Vec2 out[3]) const;

  private:
    std::vector<Vec3> positions_;
    std::vector<int> indices_;
    std::vector<Vec2> uvs_;  // empty when the mesh has none (or not one per position)
    MeshTreeLayout layout_ = MeshTreeLayout::Plain;
    uint64_t version_ = 0;
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<MeshTree> nodes_;               // after arrays_: it points into them
    std::unique_ptr<btBvhTriangleMeshShape> tree_;  // after both: it points into them
};

}  // namespace jw::physics_detail
