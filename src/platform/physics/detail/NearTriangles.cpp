/*
 * Keeps a short list of the triangles round a query box, so that nearby queries need not walk the
 * mesh's tree. Around answers from the list while the box stays inside the gathered region;
 * otherwise it gathers afresh through a Bullet callback and regroups the triangles into runs. The
 * region belongs to whichever shape was gathered last, so Clear must come before a query on a
 * different one.
 */
#include "platform/physics/detail/NearTriangles.hpp"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/CapsuleTriangle.hpp"

namespace jw::physics_detail {

namespace {

struct Gather final : btTriangleCallback {
    explicit Gather(std::vector<NearTriangle>& out) : out(out) {}
    void processTriangle(btVector3* t, int, int) override {
        NearTriangle n;
        for (int k = 0; k < 3; ++k) n.corners[k] = FromBt(t[k]);
        n.low = glm::min(n.corners[0], glm::min(n.corners[1], n.corners[2]));
        n.high = glm::max(n.corners[0], glm::max(n.corners[1], n.corners[2]));
        n.mid = (n.corners[0] + n.corners[1] + n.corners[2]) / 3.0f;
        // The largest squared distance is tracked, so one square root serves all three corners.
        float reach2 = 0;
        for (const Vec3& v : n.corners) reach2 = std::max(reach2, glm::dot(v - n.mid, v - n.mid));
        n.reach = std::sqrt(reach2);
        out.push_back(n);
    }
    std::vector<NearTriangle>& out;
};

}  // namespace

const std::optional<DVec3>& NearTriangle::Normal() const {
    // The flag is separate because an empty normal is a real answer, for a triangle without area,
    // and is kept like any other.
    if (!normalKnown_) {
        const DVec3 precise[3] = {DVec3(corners[0]), DVec3(corners[1]), DVec3(corners[2])};
        normal_ = UnitNormal(precise);
        normalKnown_ = true;
    }
    return normal_;
}

NearList NearTriangles::Around(const btConcaveShape& shape, Vec3 low, Vec3 high) {
    // The result refers to the member vectors, so the next gather or Clear changes what an earlier
    // caller holds.
    if (Holds(low, high)) return {triangles_, runs_};
    // A query from 0 to 1 on an axis gathers -0.2 to 1.2, so one from 0.1 to 1.1 is then answered
    // from the list.
    low_ = low - Vec3(kMargin);
    high_ = high + Vec3(kMargin);
    triangles_.clear();
    Gather gather(triangles_);
    shape.processAllTriangles(&gather, ToBt(low_), ToBt(high_));
    FormRuns();
    gathered_ = true;
    return {triangles_, runs_};
}

void NearTriangles::FormRuns() {
    runs_.clear();
    // Twenty triangles make runs of 8, 8 and 4.
    for (size_t first = 0; first < triangles_.size(); first += NearRun::kLength) {
        NearRun run;
        run.first = static_cast<uint32_t>(first);
        run.count = static_cast<uint32_t>(std::min(NearRun::kLength, triangles_.size() - first));
        run.low = triangles_[first].low;
        run.high = triangles_[first].high;
        for (size_t i = first + 1; i < first + run.count; ++i) {
            run.low = glm::min(run.low, triangles_[i].low);
            run.high = glm::max(run.high, triangles_[i].high);
        }
        const Vec3 nowhere(std::numeric_limits<float>::infinity());
        // Every lane is written, even in a short last run, so four-wide tests never read unset
        // floats.
        for (size_t lane = 0; lane < NearRun::kLength; ++lane) {
            const NearTriangle* t = lane < run.count ? &triangles_[first + lane] : nullptr;
            run.lows.Set(lane, t ? t->low : nowhere);
            run.highs.Set(lane, t ? t->high : nowhere);
            run.mids.Set(lane, t ? t->mid : Vec3(0));
            run.reaches[lane] = t ? t->reach : 0.0f;
        }
        runs_.push_back(run);
    }
}

void NearTriangles::Clear() {
    gathered_ = false;
    triangles_.clear();
    runs_.clear();
}

bool NearTriangles::Holds(Vec3 low, Vec3 high) const {
    // The flag, not the list's size, tells whether a region is held: a region with no triangles is
    // a valid answer too.
    return gathered_ && glm::all(glm::greaterThanEqual(low, low_)) && glm::all(glm::lessThanEqual(high, high_));
}

}  // namespace jw::physics_detail
