// NearTriangles: the triangles of one mesh collider near its recent capsule queries, in the collider's
// own axes, each with its box, centroid and reach from the centroid, and its unit normal once a sweep needs it;
// and the boxes of runs of a few of them.
//
// The character mover makes several capsule queries a frame about the same place (the move across, a
// step's rise, slide and drop, the drop to the ground), and the next frames' queries are a few
// centimetres on. So the triangles are gathered from the mesh's tree once for the queries' box grown by
// a margin, and each query within that region walks the short list instead of the tree. The list is
// in the mesh's own axes, so it holds while the collider is moved or turned; it is gathered again for
// a query outside the region, and dropped when the collider's shape is rebuilt. Queries run on one
// thread, as the physics world's do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/detail/RayMath.hpp"

class btConcaveShape;

namespace jw::physics_detail {

struct NearTriangle {
    Vec3 corners[3];
    Vec3 low, high;  // its box
    Vec3 mid;        // its centroid
    float reach = 0;  // the farthest corner from the centroid

    // Its unit normal, from the corners in double precision (nothing without area): worked out at the
    // first sweep that needs it and kept, as the mover's sweeps meet the same triangles frame after
    // frame, and overlaps never need it.
    const std::optional<DVec3>& Normal() const;

  private:
    mutable std::optional<DVec3> normal_;
    mutable bool normalKnown_ = false;
};

// A run of triangles next to each other in the list, with the box round them all. The mesh's tree
// hands its triangles out leaf by leaf, so the triangles of a run lie close together, and a query
// passes over a whole run whose box is out of its reach with one test.
//
// The run also keeps its triangles' boxes, centroids and reaches lane by lane, an array per
// coordinate, so that a query's first tests of its triangles can run four at a time. The lanes past
// `count` hold a box at infinity, which no test passes.
struct NearRun {
    static constexpr size_t kLength = 8;
    struct Lanes {
        alignas(16) float x[kLength];
        alignas(16) float y[kLength];
        alignas(16) float z[kLength];
        void Set(size_t lane, Vec3 v) {
            x[lane] = v.x;
            y[lane] = v.y;
            z[lane] = v.z;
        }
    };
    Vec3 low{0}, high{0};
    uint32_t first = 0, count = 0;
    Lanes lows, highs, mids;
    alignas(16) float reaches[kLength];
};

struct NearList {
    const std::vector<NearTriangle>& triangles;
    const std::vector<NearRun>& runs;
};

class NearTriangles {
  public:
    // How far beyond a query's box the triangles are gathered, in metres: a walking player's next few
    // frames of queries fall within it.
    static constexpr float kMargin = 0.2f;

    // The triangles whose boxes meet the box from `low` to `high` (and maybe a few more near it).
    NearList Around(const btConcaveShape& shape, Vec3 low, Vec3 high);
    void Clear();

  private:
    bool Holds(Vec3 low, Vec3 high) const;
    void FormRuns();

    bool gathered_ = false;
    Vec3 low_{0}, high_{0};  // the region gathered
    std::vector<NearTriangle> triangles_;
    std::vector<NearRun> runs_;
};

}  // namespace jw::physics_detail
