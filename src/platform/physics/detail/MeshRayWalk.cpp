#include "platform/physics/detail/MeshRayWalk.hpp"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/MeshShape.hpp"
#include "platform/physics/detail/MeshTree.hpp"

namespace jw::physics_detail {

namespace {

// The library's triangle test takes a hit up to 1e-4 of the triangle's size outside each edge, so
// the triangles it hits lie within their boxes grown by 3e-4 of the box's size (the triangle grown
// about its centroid); rounding takes the rest of this.
constexpr btScalar kGrow = 1e-3f;
// Of the segment's largest coordinate: rounding in the hit point and in the box test.
constexpr btScalar kRounding = 1e-5f;

// Into the tree's space as the library's ray test takes it: the inverse placement, then (for the
// scaled wrapper) a division by the scale; dividing by one changes nothing, so unit scale is the same.
btVector3 ToMesh(const btTransform& toMesh, const btVector3& scale, const btVector3& p) {
    return (toMesh * p) / scale;
}

}  // namespace

MeshRayWalk::MeshRayWalk(const btVector3& from, const btVector3& to, const btTransform& placement,
                         const btVector3& scale)
    : btTriangleRaycastCallback(ToMesh(placement.inverse(), scale, from), ToMesh(placement.inverse(), scale, to)) {}

void MeshRayWalk::Run(const MeshShape& mesh) {
    if (mesh.Nodes().Quantized())
        Walk<true>(mesh);
    else
        Walk<false>(mesh);
}

btScalar MeshRayWalk::reportHit(const btVector3&, btScalar fraction, int, int triangle) {
    triangle_ = triangle;
    return fraction;
}

template <bool kQuantized>
void MeshRayWalk::Walk(const MeshShape& mesh) {
    const MeshTree& tree = mesh.Nodes();
    // The library's walk sets up its box tests so; done the same way, they give the same answers.
    btVector3 rayMin = m_from, rayMax = m_from;
    rayMin.setMin(m_to);
    rayMax.setMax(m_to);
    btVector3 direction = m_to - m_from;
    direction.safeNormalize();
    length_ = direction.dot(m_to - m_from);
    for (int i = 0; i < 3; ++i) {
        inverse_[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        sign_[i] = inverse_[i] < btScalar(0);
    }
    unsigned short quantizedMin[3] = {0, 0, 0}, quantizedMax[3] = {0, 0, 0};
    if constexpr (kQuantized) {
        tree.quantizeWithClamp(quantizedMin, rayMin, 0);
        tree.quantizeWithClamp(quantizedMax, rayMax, 1);
    }
    const btScalar largest = std::max({std::abs(rayMin.x()), std::abs(rayMin.y()), std::abs(rayMin.z()),
                                       std::abs(rayMax.x()), std::abs(rayMax.y()), std::abs(rayMax.z())});
    pad_ = kRounding * (1 + largest);

    const int count = tree.NodeCount();
    for (int i = 0; i < count;) {
        bool leaf = false, meets = false;
        int escape = 1, triangle = -1;
        btVector3 bounds[2];
        if constexpr (kQuantized) {
            const btQuantizedBvhNode& node = tree.QuantizedNodes()[i];
            leaf = node.isLeafNode();
            if (testQuantizedAabbAgainstQuantizedAabb(quantizedMin, quantizedMax, node.m_quantizedAabbMin,
                                                      node.m_quantizedAabbMax)) {
                bounds[0] = tree.unQuantize(node.m_quantizedAabbMin);
                bounds[1] = tree.unQuantize(node.m_quantizedAabbMax);
                meets = true;
            }
            if (leaf)
                triangle = node.getTriangleIndex();
            else
                escape = node.getEscapeIndex();
        } else {
            const btOptimizedBvhNode& node = tree.PlainNodes()[i];
            leaf = node.m_escapeIndex == -1;
            bounds[0] = node.m_aabbMinOrg;
            bounds[1] = node.m_aabbMaxOrg;
            meets = TestAabbAgainstAabb2(rayMin, rayMax, bounds[0], bounds[1]);
            if (leaf)
                triangle = node.m_triangleIndex;
            else
                escape = node.m_escapeIndex;
        }
        btScalar enter = 1;
        meets = meets && btRayAabb2(m_from, inverse_, sign_, bounds, enter, 0, length_) && Reachable(bounds);
        if (leaf && meets) Visit(mesh, triangle);
        i += meets || leaf ? 1 : escape;
    }
}

// False only when the segment cannot meet the box (grown to hold every hit the triangle test takes
// in it) before the nearest hit so far: nothing in the box could then replace that hit.
bool MeshRayWalk::Reachable(const btVector3 bounds[2]) const {
    if (!(m_hitFraction < 1)) return true;
    const btScalar reach = m_hitFraction * length_;
    for (int a = 0; a < 3; ++a) {
        const btScalar pad = kGrow * (bounds[1][a] - bounds[0][a]) + pad_;
        const btScalar side = sign_[a] ? bounds[1][a] + pad : bounds[0][a] - pad;
        if ((side - m_from[a]) * inverse_[a] > reach) return false;
    }
    return true;
}

void MeshRayWalk::Visit(const MeshShape& mesh, int triangle) {
    Vec3 c[3];
    mesh.Corners(triangle, c);
    btVector3 corners[3] = {ToBt(c[0]), ToBt(c[1]), ToBt(c[2])};
    btTriangleRaycastCallback::processTriangle(corners, 0, triangle);
}

}  // namespace jw::physics_detail
