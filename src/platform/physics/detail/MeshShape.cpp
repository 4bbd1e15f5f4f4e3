/*
 * Turns a render mesh into a triangle shape that Bullet can query. Build refuses bad input first,
 * then copies the mesh's arrays and stacks three layers on the copies, each pointing into those
 * below: the array view, the node tree and the shape. The corner lookups read the same copies, so
 * a triangle number reported by a walk of the tree picks out the right corners.
 */
#include "platform/physics/detail/MeshShape.hpp"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <fmt/format.h>

#include <limits>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/MeshTree.hpp"
#include "platform/render/Mesh.hpp"

namespace jw::physics_detail {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "the triangle arrays read positions as packed floats");

namespace {

std::string Describe(const Mesh& mesh) {
    return mesh.name.empty() ? "an unnamed mesh" : "mesh '" + mesh.name + "'";
}

Status Check(const Mesh& mesh) {
    // Seven indices are refused, since 7 % 3 leaves 1 over; none at all is refused too, so a built
    // shape has at least one triangle.
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return Error{fmt::format("{} has {} indices; a collider needs whole triangles", Describe(mesh),
                                 mesh.indices.size())};
    // Bullet takes both counts as int, and Build narrows the indices to int as well; this limit
    // keeps those casts from overflowing.
    if (mesh.indices.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        mesh.positions.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return Error{fmt::format("{} is too large for a collider", Describe(mesh))};
    // Corners and the tree builder follow indices unchecked, so each one must be proved in range
    // here.
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= mesh.positions.size())
            return Error{fmt::format("{}: index {} at [{}] is past its {} positions", Describe(mesh),
                                     mesh.indices[i], i, mesh.positions.size())};
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        if (!Finite(mesh.positions[i]))
            return Error{fmt::format("{}: position [{}] is not finite", Describe(mesh), i)};
    return {};
}

}  // namespace

MeshShape::MeshShape(Token) {}
// Defined here because the header only forward-declares the types its unique_ptrs delete.
MeshShape::~MeshShape() = default;

Result<std::shared_ptr<const MeshShape>> MeshShape::Build(const Mesh& mesh, MeshTreeLayout layout) {
    if (Status s = Check(mesh); !s) return Error{s.error()};
    auto shape = std::make_shared<MeshShape>(Token{});
    shape->positions_ = mesh.positions;
    shape->indices_.assign(mesh.indices.begin(), mesh.indices.end());
    // CornerUvs looks these up with position indices, so a list of any other length is left out
    // and HasUv says false.
    if (mesh.uvs.size() == mesh.positions.size()) shape->uvs_ = mesh.uvs;
    shape->layout_ = layout;
    shape->version_ = mesh.Version();

    // These are raw pointers into the shape's own vectors, which must not be resized from here on.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(shape->indices_.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(shape->indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(shape->positions_.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(shape->positions_.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    shape->arrays_ = std::make_unique<btTriangleIndexVertexArray>();
    shape->arrays_->addIndexedMesh(part, PHY_INTEGER);
    // The tree is built as the shape would build its own, over the shape's bounds, but kept here so
    // that the ray walk can read its nodes.
    const bool quantized = layout == MeshTreeLayout::Quantized;
    shape->tree_ = std::make_unique<btBvhTriangleMeshShape>(shape->arrays_.get(), quantized, /*buildBvh=*/false);
    shape->nodes_ = std::make_unique<MeshTree>();
    // The shape has to exist before this, as its local bounds are what the nodes are built over.
    shape->nodes_->build(shape->arrays_.get(), quantized, shape->tree_->getLocalAabbMin(),
                         shape->tree_->getLocalAabbMax());
    // The shape only borrows the nodes; nodes_ still owns them.
    shape->tree_->setOptimizedBvh(shape->nodes_.get());
    return std::shared_ptr<const MeshShape>(std::move(shape));
}

// The triangle number is not checked: it must be from 0 to TriangleCount() - 1. Triangle 2 reads
// indices 6, 7 and 8.
void MeshShape::Corners(int triangle, Vec3 out[3]) const {
    for (int k = 0; k < 3; ++k) out[k] = positions_[static_cast<size_t>(indices_[3 * triangle + k])];
}

// Call only when HasUv() is true, as uvs_ is empty otherwise.
void MeshShape::CornerUvs(int triangle, Vec2 out[3]) const {
    for (int k = 0; k < 3; ++k) out[k] = uvs_[static_cast<size_t>(indices_[3 * triangle + k])];
}

}  // namespace jw::physics_detail
