// MeshTree: one mesh's triangle tree, built by the library's own builder (so its nodes and their order
// are the library's), with the node arrays opened for our ray walk (MeshRayWalk).
#pragma once

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

namespace jw::physics_detail {

class MeshTree final : public btOptimizedBvh {
  public:
    bool Quantized() const { return m_useQuantization; }
    int NodeCount() const { return m_curNodeIndex; }
    // In the stackless order: each node is followed by its subtree, and an inner node's escape index
    // steps past that subtree. Only the array of the tree's own layout has nodes.
    const btOptimizedBvhNode* PlainNodes() const {
        return m_contiguousNodes.size() > 0 ? &m_contiguousNodes[0] : nullptr;
    }
    const btQuantizedBvhNode* QuantizedNodes() const {
        return m_quantizedContiguousNodes.size() > 0 ? &m_quantizedContiguousNodes[0] : nullptr;
    }
    // A quantized bound comes back out as its steps divided by the first and added to the second.
    const btVector3& QuantizationSteps() const { return m_bvhQuantization; }
    const btVector3& QuantizationOrigin() const { return m_bvhAabbMin; }
};

}  // namespace jw::physics_detail
