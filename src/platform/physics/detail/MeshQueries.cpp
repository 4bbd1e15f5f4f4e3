#include "platform/physics/detail/MeshQueries.hpp"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/CapsuleTriangle.hpp"
#include "platform/physics/detail/ColliderBody.hpp"

namespace jw::physics_detail {

namespace {

// The single-precision first test passes a millimetre more as near, for its rounding.
constexpr float kReachSlack = 1e-3f;
constexpr float kFar = std::numeric_limits<float>::infinity();

// A mesh collider's triangles as the exact queries see them: in the collision object's own axes (its
// centre and rotation; a scaled mesh hands out its triangles already scaled), where the capsule's
// segment is no longer upright when the object is turned.
class MeshView {
  public:
    MeshView(const ColliderBody& body, const Capsule& capsule, Vec3 center) : body_(body) {
        const btTransform& placed = body.Object().getWorldTransform();
        origin_ = DVec3(FromBt(placed.getOrigin()));
        const btQuaternion q = placed.getRotation();
        rotation_ = glm::dquat(q.w(), q.x(), q.y(), q.z());
        const glm::dquat toLocal = glm::conjugate(rotation_);
        core_.center = toLocal * (DVec3(center) - origin_);
        core_.axis = toLocal * DVec3(0, 0.5 * std::max(0.0f, capsule.height - 2 * capsule.radius), 0);
        core_.radius = capsule.radius;
        low_ = Vec3(core_.center - core_.axis);
        segment_ = Vec3(core_.center + core_.axis) - low_;
        const float length2 = glm::dot(segment_, segment_);
        inverseLength2_ = length2 > 0 ? 1 / length2 : 0;
        segmentLow_ = glm::min(low_, low_ + segment_);
        segmentHigh_ = glm::max(low_, low_ + segment_);
    }
    const CapsuleCore& Core() const { return core_; }
    DVec3 ToLocal(Vec3 direction) const { return glm::conjugate(rotation_) * DVec3(direction); }
    Vec3 DirectionToWorld(DVec3 v) const { return Vec3(rotation_ * v); }
    Vec3 PointToWorld(DVec3 p) const { return Vec3(origin_ + rotation_ * p); }

    // Visits each triangle near the capsule's box, swept by `motion` (in the object's axes), that may
    // lie within `*travel` of the capsule (which the visit may shorten as it finds nearer touches), with
    // how far at least the capsule must move to touch it.
    template <typename Visit>
    void ForEachTriangle(DVec3 motion, const double* travel, Visit visit) const {
        const DVec3 ends[4] = {core_.center - core_.axis, core_.center + core_.axis,
                               core_.center - core_.axis + motion, core_.center + core_.axis + motion};
        DVec3 low = ends[0], high = ends[0];
        for (const DVec3& e : ends) {
            low = glm::min(low, e);
            high = glm::max(high, e);
        }
        const DVec3 pad(core_.radius + 1e-3);
        const auto& shape = *static_cast<const btConcaveShape*>(body_.Object().getCollisionShape());
        const float radius = static_cast<float>(core_.radius);
        // The swept capsule lies within the box of its swept segment grown by the radius: across a
        // sweep along an axis (the mover's rises and drops, in an upright mesh) that passes over the
        // triangles beside the capsule, however far it goes.
        const Vec3 sweptLow(low), sweptHigh(high);
        const float beside = radius + kReachSlack;
        auto beyond = [&](Vec3 boxLow, Vec3 boxHigh) {
            const Vec3 outside = glm::max(Vec3(0), glm::max(boxLow - sweptHigh, sweptLow - boxHigh));
            return glm::dot(outside, outside) > beside * beside;
        };
        const NearList near = body_.Near().Around(shape, Vec3(low - pad), Vec3(high + pad));
#if defined(__SSE2__)
        const FourWide four(*this, sweptLow, sweptHigh, beside);
#endif
        for (const NearRun& run : near.runs) {
            if (beyond(run.low, run.high)) continue;  // and so is each of its triangles
#if defined(__SSE2__)
            // The first tests of the run's triangles side by side, with the travel at the run's start.
            // Visits only shorten it, so the lanes that pass then hold every triangle that passes at
            // its turn; once it is shorter, each is tested again then.
            const double startTravel = *travel;
            FourWide::Gaps gaps;
            const float start = static_cast<float>(startTravel) + radius + kReachSlack;
            for (unsigned lanes = four.Candidates(run, start, gaps); lanes != 0; lanes &= lanes - 1) {
                const unsigned lane = static_cast<unsigned>(std::countr_zero(lanes));
                const NearTriangle& t = near.triangles[run.first + lane];
                const float within = static_cast<float>(*travel) + radius + kReachSlack;
                const float gap = *travel == startTravel ? gaps.Of(lane, t.reach) : GapAtLeast(t, within);
                if (gap <= within) visit(t, static_cast<double>(gap) - radius - kReachSlack);
            }
#else
            for (uint32_t i = run.first; i < run.first + run.count; ++i) {
                const NearTriangle& t = near.triangles[i];
                if (beyond(t.low, t.high)) continue;
                const float within = static_cast<float>(*travel) + radius + kReachSlack;
                const float gap = GapAtLeast(t, within);
                if (gap <= within) visit(t, static_cast<double>(gap) - radius - kReachSlack);
            }
#endif
        }
    }

  private:
#if defined(__SSE2__)
    // The box test of `beyond` and the two first tests of GapAtLeast, for four triangles of a run at a
    // time: lane by lane the same arithmetic in the same order, so each lane passes exactly when the
    // triangle's own tests would. std::max(a, b) is _mm_max_ps(b, a), and std::min(a, b)
    // _mm_min_ps(b, a), NaNs included.
    class FourWide {
      public:
        FourWide(const MeshView& mesh, Vec3 sweptLow, Vec3 sweptHigh, float beside)
            : sweptLow_(Splat(sweptLow)), sweptHigh_(Splat(sweptHigh)), segmentLow_(Splat(mesh.segmentLow_)),
              segmentHigh_(Splat(mesh.segmentHigh_)), low_(Splat(mesh.low_)), segment_(Splat(mesh.segment_)),
              inverseLength2_(_mm_set1_ps(mesh.inverseLength2_)), beside2_(_mm_set1_ps(beside * beside)) {}

        // The squared gaps GapAtLeast works out, lane by lane: for a lane that passed, its answer
        // at the same `within`.
        struct Gaps {
            alignas(16) float box2[NearRun::kLength];
            alignas(16) float mid2[NearRun::kLength];
            float Of(unsigned lane, float reach) const {
                return std::max(std::sqrt(box2[lane]), std::sqrt(mid2[lane]) - reach);
            }
        };

        // A bit per lane of the run whose triangle passes them with `within` as GapAtLeast's.
        unsigned Candidates(const NearRun& run, float within, Gaps& gaps) const {
            const __m128 within4 = _mm_set1_ps(within), within2 = _mm_set1_ps(within * within);
            unsigned lanes = 0;
            for (size_t k = 0; k < NearRun::kLength; k += 4) lanes |= Pass(run, k, within4, within2, gaps) << k;
            return lanes;
        }

      private:
        struct V3 {
            __m128 x, y, z;
        };
        static V3 Splat(Vec3 v) { return {_mm_set1_ps(v.x), _mm_set1_ps(v.y), _mm_set1_ps(v.z)}; }
        static V3 Load(const NearRun::Lanes& l, size_t k) {
            return {_mm_load_ps(l.x + k), _mm_load_ps(l.y + k), _mm_load_ps(l.z + k)};
        }
        static __m128 Max(__m128 a, __m128 b) { return _mm_max_ps(b, a); }
        static __m128 Min(__m128 a, __m128 b) { return _mm_min_ps(b, a); }
        static __m128 Dot(const V3& a, const V3& b) {
            return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, b.x), _mm_mul_ps(a.y, b.y)), _mm_mul_ps(a.z, b.z));
        }
        // glm::max(Vec3(0), glm::max(boxLow - high, low - boxHigh)): how far apart the boxes are.
        static V3 Apart(const V3& boxLow, const V3& boxHigh, const V3& low, const V3& high) {
            const __m128 zero = _mm_setzero_ps();
            auto axis = [&](__m128 bl, __m128 bh, __m128 l, __m128 h) {
                return Max(zero, Max(_mm_sub_ps(bl, h), _mm_sub_ps(l, bh)));
            };
            return {axis(boxLow.x, boxHigh.x, low.x, high.x), axis(boxLow.y, boxHigh.y, low.y, high.y),
                    axis(boxLow.z, boxHigh.z, low.z, high.z)};
        }

        unsigned Pass(const NearRun& run, size_t k, __m128 within, __m128 within2, Gaps& gaps) const {
            const V3 boxLow = Load(run.lows, k), boxHigh = Load(run.highs, k), mid = Load(run.mids, k);
            const V3 outside = Apart(boxLow, boxHigh, sweptLow_, sweptHigh_);
            __m128 fails = _mm_cmpgt_ps(Dot(outside, outside), beside2_);
            const V3 apart = Apart(boxLow, boxHigh, segmentLow_, segmentHigh_);
            const __m128 box2 = Dot(apart, apart);
            _mm_store_ps(gaps.box2 + k, box2);
            fails = _mm_or_ps(fails, _mm_cmpgt_ps(box2, within2));
            const V3 toMid{_mm_sub_ps(mid.x, low_.x), _mm_sub_ps(mid.y, low_.y), _mm_sub_ps(mid.z, low_.z)};
            // std::clamp(v, 0, 1) is std::max(std::min(v, 1), 0).
            const __m128 along = Max(Min(_mm_mul_ps(Dot(toMid, segment_), inverseLength2_), _mm_set1_ps(1.0f)),
                                     _mm_setzero_ps());
            const V3 gap{_mm_sub_ps(mid.x, _mm_add_ps(low_.x, _mm_mul_ps(segment_.x, along))),
                         _mm_sub_ps(mid.y, _mm_add_ps(low_.y, _mm_mul_ps(segment_.y, along))),
                         _mm_sub_ps(mid.z, _mm_add_ps(low_.z, _mm_mul_ps(segment_.z, along)))};
            const __m128 limit = _mm_add_ps(within, _mm_load_ps(run.reaches + k));
            const __m128 mid2 = Dot(gap, gap);
            _mm_store_ps(gaps.mid2 + k, mid2);
            fails = _mm_or_ps(fails, _mm_cmpgt_ps(mid2, _mm_mul_ps(limit, limit)));
            return static_cast<unsigned>(~_mm_movemask_ps(fails)) & 0xFu;
        }

        V3 sweptLow_, sweptHigh_, segmentLow_, segmentHigh_, low_, segment_;
        __m128 inverseLength2_, beside2_;
    };
#endif

    // The least gap between the capsule's segment and the triangle, at least the gap between their
    // boxes and the gap to the triangle's centroid less the triangle's reach from it; kFar when that
    // is more than `within`. In single precision, so that most triangles near a query cost a few
    // multiplications.
    float GapAtLeast(const NearTriangle& t, float within) const {
        const Vec3 apart = glm::max(Vec3(0), glm::max(t.low - segmentHigh_, segmentLow_ - t.high));
        const float box2 = glm::dot(apart, apart);
        if (box2 > within * within) return kFar;
        const float along = std::clamp(glm::dot(t.mid - low_, segment_) * inverseLength2_, 0.0f, 1.0f);
        const Vec3 gap = t.mid - (low_ + segment_ * along);
        const float mid2 = glm::dot(gap, gap), limit = within + t.reach;
        if (mid2 > limit * limit) return kFar;
        return std::max(std::sqrt(box2), std::sqrt(mid2) - t.reach);
    }

    const ColliderBody& body_;
    DVec3 origin_{0};
    glm::dquat rotation_{1, 0, 0, 0};
    CapsuleCore core_;
    // The segment in single precision, for the first test.
    Vec3 low_{0}, segment_{0}, segmentLow_{0}, segmentHigh_{0};
    float inverseLength2_ = 0;
};

void ToPrecise(const NearTriangle& t, DVec3 (&out)[3]) {
    for (int k = 0; k < 3; ++k) out[k] = DVec3(t.corners[k]);
}

}  // namespace

std::optional<MeshTouch> MeshSweep(const ColliderBody& body, const Capsule& capsule, Vec3 from, Vec3 direction,
                                   double limit) {
    const MeshView mesh(body, capsule, from);
    const DVec3 localDirection = mesh.ToLocal(direction);
    const TriangleSweep sweep(mesh.Core(), localDirection);
    std::optional<TriangleContact> best;
    TouchPlane bestPlane;
    double reach = limit;
    // Each touch found shortens the reach, and with it the first test of the triangles after it.
    mesh.ForEachTriangle(localDirection * limit, &reach, [&](const NearTriangle& t, double gapBound) {
        // The capsule must close the gap to touch the triangle: beyond the nearest touch so far, it
        // cannot be nearer (the test of the triangle's own plane comes first in Against).
        if (best && gapBound >= reach) return;
        DVec3 triangle[3];
        ToPrecise(t, triangle);
        // Nor behind the nearest touch's plane: a mesh's triangles share the corners and edges the
        // capsule touches, and each would otherwise be tested to find the same touch again.
        if (best && sweep.Behind(bestPlane, triangle)) return;
        const auto hit = sweep.Against(reach, triangle, t.Normal());
        if (!hit || (best && hit->distance >= best->distance)) return;
        best = hit;
        bestPlane = sweep.PlaneOf(*hit);
        reach = hit->distance;
    });
    if (!best) return std::nullopt;
    return MeshTouch{best->distance, mesh.DirectionToWorld(best->normal), mesh.PointToWorld(best->point)};
}

std::optional<RoundOverlap> MeshOverlap(const ColliderBody& body, const Capsule& capsule, Vec3 center) {
    const MeshView mesh(body, capsule, center);
    std::optional<TriangleContact> deepest;
    const double still = 0;
    mesh.ForEachTriangle(DVec3(0), &still, [&](const NearTriangle& t, double) {
        DVec3 triangle[3];
        ToPrecise(t, triangle);
        const auto overlap = CapsuleTriangleOverlap(mesh.Core(), triangle);
        if (overlap && (!deepest || overlap->distance > deepest->distance)) deepest = overlap;
    });
    if (!deepest) return std::nullopt;
    return RoundOverlap{static_cast<float>(deepest->distance), mesh.DirectionToWorld(deepest->normal)};
}

}  // namespace jw::physics_detail
