#include "platform/physics/detail/MeshRayWalk.hpp"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
constexpr btScalar kInfinity = std::numeric_limits<btScalar>::infinity();

// Into the tree's space as the library's ray test takes it: the inverse placement, then (for the
// scaled wrapper) a division by the scale; dividing by one changes nothing, so unit scale is the same.
btVector3 ToMesh(const btTransform& toMesh, const btVector3& scale, const btVector3& p) {
    return (toMesh * p) / scale;
}

#if defined(__SSE2__)

// The segment as the library's walk sets it up for its box tests, with those tests written out on
// all three axes at once. Each lane holds the same float math as the library's test of that axis,
// and the fourth lane (whatever a box holds there) is left out of every answer.
struct Segment {
    using Box = __m128;
    static __m128 Load(const btVector3& v) { return _mm_loadu_ps(v.m_floats); }
    // The library's unQuantize, lane by lane the same division and addition.
    static __m128 Unquantize(const MeshTree& tree, const unsigned short* q) {
        const __m128 steps = _mm_cvtepi32_ps(_mm_setr_epi32(q[0], q[1], q[2], 0));
        return _mm_add_ps(_mm_div_ps(steps, Load(tree.QuantizationSteps())), Load(tree.QuantizationOrigin()));
    }

    __m128 from, inverse;
    __m128 low, high;  // the segment's own box
    __m128 pad;
    btScalar length = 0;  // along the unit direction

    Segment(const btVector3& a, const btVector3& b) {
        btVector3 direction = b - a;
        direction.safeNormalize();
        length = direction.dot(b - a);
        btScalar inv[3];
        btScalar largest = 0;
        for (int i = 0; i < 3; ++i) {
            inv[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            largest = std::max({largest, std::abs(a[i]), std::abs(b[i])});
        }
        from = _mm_setr_ps(a[0], a[1], a[2], 0);
        inverse = _mm_setr_ps(inv[0], inv[1], inv[2], 0);
        low = _mm_setr_ps(std::min(a[0], b[0]), std::min(a[1], b[1]), std::min(a[2], b[2]), 0);
        high = _mm_setr_ps(std::max(a[0], b[0]), std::max(a[1], b[1]), std::max(a[2], b[2]), 0);
        pad = _mm_set1_ps(kRounding * (1 + largest));
    }

    // The library's box against box test.
    bool Overlaps(Box lo, Box hi) const {
        const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(low, hi), _mm_cmplt_ps(high, lo));
        return (_mm_movemask_ps(apart) & 7) == 0;
    }

    // The library's slab test, which takes each axis's near side by the direction's sign. Rounding
    // keeps the order of the two sides, so the smaller of the two is that near side exactly; and its
    // early outs come to the same as the farthest near side being before the nearest far side, the
    // segment's end and start.
    bool Meets(Box lo, Box hi) const {
        const __m128 a = _mm_mul_ps(_mm_sub_ps(lo, from), inverse), b = _mm_mul_ps(_mm_sub_ps(hi, from), inverse);
        const btScalar enter = Largest(_mm_min_ps(a, b)), leave = Smallest(_mm_max_ps(a, b));
        return enter <= leave && enter < length && leave > 0;
    }

    // Where along the unit direction the segment's line enters the box grown to hold every hit the
    // triangle test takes in it.
    btScalar Enters(Box lo, Box hi) const {
        const __m128 grow = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(kGrow), _mm_sub_ps(hi, lo)), pad);
        const __m128 a = _mm_mul_ps(_mm_sub_ps(_mm_sub_ps(lo, grow), from), inverse);
        const __m128 b = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(hi, grow), from), inverse);
        return Largest(_mm_min_ps(a, b));
    }

  private:
    // Of the first three lanes.
    static btScalar Largest(__m128 v) {
        const __m128 xy = _mm_max_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_max_ss(xy, _mm_movehl_ps(v, v)));
    }
    static btScalar Smallest(__m128 v) {
        const __m128 xy = _mm_min_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
        return _mm_cvtss_f32(_mm_min_ss(xy, _mm_movehl_ps(v, v)));
    }
};

#else

// The same tests axis by axis, for targets without those instructions (the web build).
struct Segment {
    using Box = btVector3;
    static btVector3 Load(const btVector3& v) { return v; }
    static btVector3 Unquantize(const MeshTree& tree, const unsigned short* q) { return tree.unQuantize(q); }

    btScalar from[3], inverse[3];
    btScalar low[3], high[3];  // the segment's own box
    btScalar length = 0;       // along the unit direction
    btScalar pad = 0;

    Segment(const btVector3& a, const btVector3& b) {
        btVector3 direction = b - a;
        direction.safeNormalize();
        length = direction.dot(b - a);
        btScalar largest = 0;
        for (int i = 0; i < 3; ++i) {
            from[i] = a[i];
            inverse[i] = direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
            low[i] = std::min(a[i], b[i]);
            high[i] = std::max(a[i], b[i]);
            largest = std::max({largest, std::abs(a[i]), std::abs(b[i])});
        }
        pad = kRounding * (1 + largest);
    }

    // The library's box against box test.
    bool Overlaps(Box lo, Box hi) const {
        for (int i = 0; i < 3; ++i)
            if (low[i] > hi[i] || high[i] < lo[i]) return false;
        return true;
    }

    // The library's slab test, which takes each axis's near side by the direction's sign. Rounding
    // keeps the order of the two sides, so the smaller of the two is that near side exactly; and its
    // early outs come to the same as the farthest near side being before the nearest far side, the
    // segment's end and start. Tried after each axis: the span between them only narrows.
    bool Meets(Box lo, Box hi) const {
        btScalar enter = -kInfinity, leave = kInfinity;
        for (int i = 0; i < 3; ++i) {
            const btScalar a = (lo[i] - from[i]) * inverse[i], b = (hi[i] - from[i]) * inverse[i];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
            if (enter > leave || enter >= length || leave <= 0) return false;
        }
        return true;
    }

    // Where along the unit direction the segment's line enters the box grown to hold every hit the
    // triangle test takes in it.
    btScalar Enters(Box lo, Box hi) const {
        btScalar enter = -kInfinity;
        for (int i = 0; i < 3; ++i) {
            const btScalar grow = kGrow * (hi[i] - lo[i]) + pad;
            const btScalar a = (lo[i] - grow - from[i]) * inverse[i], b = (hi[i] + grow - from[i]) * inverse[i];
            enter = std::max(enter, std::min(a, b));
        }
        return enter;
    }
};

#endif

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
    const Segment segment(m_from, m_to);
    unsigned short quantizedMin[3] = {0, 0, 0}, quantizedMax[3] = {0, 0, 0};
    if constexpr (kQuantized) {
        btVector3 rayMin = m_from, rayMax = m_from;
        rayMin.setMin(m_to);
        rayMax.setMax(m_to);
        tree.quantizeWithClamp(quantizedMin, rayMin, 0);
        tree.quantizeWithClamp(quantizedMax, rayMax, 1);
    }
    // Along the unit direction, how far the nearest hit so far is.
    btScalar reach = kInfinity;
    const btQuantizedBvhNode* const quantizedNodes = tree.QuantizedNodes();
    const btOptimizedBvhNode* const plainNodes = tree.PlainNodes();
    const int count = tree.NodeCount();
    for (int i = 0; i < count;) {
        bool leaf = false, meets = false;
        int escape = 1, triangle = -1;
        Segment::Box lo{}, hi{};
        if constexpr (kQuantized) {
            const btQuantizedBvhNode& node = quantizedNodes[i];
            leaf = node.isLeafNode();
            if (testQuantizedAabbAgainstQuantizedAabb(quantizedMin, quantizedMax, node.m_quantizedAabbMin,
                                                      node.m_quantizedAabbMax)) {
                lo = Segment::Unquantize(tree, node.m_quantizedAabbMin);
                hi = Segment::Unquantize(tree, node.m_quantizedAabbMax);
                meets = true;
            }
            if (leaf)
                triangle = node.getTriangleIndex();
            else
                escape = node.getEscapeIndex();
        } else {
            const btOptimizedBvhNode& node = plainNodes[i];
            leaf = node.m_escapeIndex == -1;
            lo = Segment::Load(node.m_aabbMinOrg);
            hi = Segment::Load(node.m_aabbMaxOrg);
            meets = segment.Overlaps(lo, hi);
            if (leaf)
                triangle = node.m_triangleIndex;
            else
                escape = node.m_escapeIndex;
        }
        // Of the nodes the library's walk enters, those the segment reaches only past the nearest hit
        // are passed over: nothing in them could replace it.
        meets = meets && segment.Meets(lo, hi) && (reach == kInfinity || !(segment.Enters(lo, hi) > reach));
        if (leaf && meets) {
            Visit(mesh, triangle);
            if (m_hitFraction < 1) reach = m_hitFraction * segment.length;
        }
        i += meets || leaf ? 1 : escape;
    }
}

void MeshRayWalk::Visit(const MeshShape& mesh, int triangle) {
    Vec3 c[3];
    mesh.Corners(triangle, c);
    btVector3 corners[3] = {ToBt(c[0]), ToBt(c[1]), ToBt(c[2])};
    btTriangleRaycastCallback::processTriangle(corners, 0, triangle);
}

}  // namespace jw::physics_detail
