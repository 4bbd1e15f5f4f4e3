// MeshRayWalk: the nearest triangle of one mesh collider along a segment. It walks the mesh's tree in
// the library's own node order with the library's own box tests, and gives each triangle to the
// library's triangle test, all in the space and float math of the library's ray test; so it picks the
// same triangle at the same fraction (of equally near triangles, the first in that order). Unlike the
// library's walk it passes over every node the segment can only reach beyond the nearest hit so far.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace jw::physics_detail {

class MeshShape;

class MeshRayWalk final : public btTriangleRaycastCallback {
  public:
    // The segment `from`-`to` in world space, against the mesh placed by `placement` and scaled by
    // `scale` (the scaled wrapper's scale, or one on each axis).
    MeshRayWalk(const btVector3& from, const btVector3& to, const btTransform& placement, const btVector3& scale);

    void Run(const MeshShape& mesh);
    // The nearest triangle hit, or -1, and where along the segment (0 to 1) it was hit.
    int Triangle() const { return triangle_; }
    btScalar Fraction() const { return m_hitFraction; }

    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override;

  private:
    template <bool kQuantized>
    void Walk(const MeshShape& mesh);
    void Visit(const MeshShape& mesh, int triangle);

    int triangle_ = -1;
};

}  // namespace jw::physics_detail
