#include "platform/physics/CharacterMover.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/log/Log.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/scene/Scene.hpp"

namespace jw {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrateIterations = 4;
constexpr float kMinMove = 1e-6f;
// Overlaps shallower than this are left alone.
constexpr float kMinDepth = 1e-4f;
// A capsule within this of where a move last left it clear (overlaps under half kMinDepth), in an
// unchanged world, skips the push out: so small a shift cannot open an overlap deep enough to push.
// Sweeps straight down from within this of the last one's column reuse its answer.
constexpr float kSettledTolerance = 1e-5f;
// The sweeps stop this far short of touching (at most, a quarter of the skin), so that the next sweep
// never starts in contact, which the library's convex casts do not report reliably.
constexpr float kContactGap = 0.01f;
// The back-off is divided by how squarely the motion meets the surface; a grazing approach backs off
// at most four gaps.
constexpr float kMinApproach = 0.25f;
// Ledge probes: short rays down, this far beside a contact point and starting this far above it.
constexpr float kProbeSide = 0.02f;
constexpr float kProbeHeight = 0.05f;
constexpr Vec3 kUp{0, 1, 0};

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The part of `v` that does not run into the plane with normal `n`.
Vec3 AlongPlane(Vec3 v, Vec3 n) {
    const float into = glm::dot(v, n);
    return into < 0 ? v - n * into : v;
}

// The planes met during one slide: after two, the motion follows their crease; after three, it stops.
struct Planes {
    Vec3 normals[kSlideIterations];
    int count = 0;

    Vec3 Clip(Vec3 v, Vec3 n) {
        if (count == kSlideIterations) return Vec3(0);
        normals[count++] = n;
        v = AlongPlane(v, n);
        for (int j = 0; j + 1 < count; ++j) {
            if (glm::dot(v, normals[j]) >= -1e-6f) continue;
            Vec3 crease = glm::cross(normals[j], n);
            const float length = glm::length(crease);
            if (length < 1e-4f) return Vec3(0);
            crease /= length;
            v = crease * glm::dot(v, crease);
            for (int k = 0; k + 1 < count; ++k)
                if (k != j && glm::dot(v, normals[k]) < -1e-6f) return Vec3(0);
            return v;
        }
        return v;
    }
};

}  // namespace

// The sweeps and overlap tests use the capsule grown by the skin (less the contact gap), so the real
// capsule keeps the skin from everything, and the skin itself is what meets ledges and walls.
struct CharacterMover::Step {
    PhysicsWorld& world;
    Capsule shape;  // the grown capsule
    float gap;
    float stepOffset;
    float minGroundY;  // the least up component of a walkable normal
    const SceneObject* self;
    Drop* lastDrop;
    bool canStep = false;
    bool touchedGround = false;

    bool Walkable(Vec3 n) const { return n.y >= minGroundY - 1e-4f; }
    // Where the ground is under a mover standing on it.
    float Foot(Vec3 center) const { return center.y - 0.5f * shape.height; }
    std::optional<SweepHit> Sweep(Vec3 from, Vec3 motion) const {
        const bool down = motion.x == 0 && motion.z == 0 && motion.y < 0;
        if (down) {
            if (auto known = KnownDrop(from, -motion.y)) return *known;
        }
        auto hit = world.SweepCapsule(shape, from, from + motion, self);
        if (down) *lastDrop = {true, from, shape, world.Version(), -motion.y, hit};
        return hit;
    }
    // The answer to a sweep `length` down from `from`, when the last sweep down already gives it: the
    // same column and world, starting on the stretch that sweep found clear.
    std::optional<std::optional<SweepHit>> KnownDrop(Vec3 from, float length) const {
        const Drop& d = *lastDrop;
        if (!d.valid || d.worldVersion != world.Version() || d.shape.radius != shape.radius ||
            d.shape.height != shape.height)
            return std::nullopt;
        const float below = d.from.y - from.y;
        if (std::abs(from.x - d.from.x) > kSettledTolerance ||
            std::abs(from.z - d.from.z) > kSettledTolerance || below < 0)
            return std::nullopt;
        if (d.hit) {
            if (below > d.hit->distance) return std::nullopt;
            if (d.hit->distance - below > length) return std::optional<SweepHit>{};
            SweepHit hit = *d.hit;
            hit.distance -= below;
            return hit;
        }
        if (below + length > d.reach) return std::nullopt;
        return std::optional<SweepHit>{};
    }
    // How far short of a hit to stop so that the gap along the surface normal is the contact gap.
    float BackOff(Vec3 dir, Vec3 n) const { return gap / std::max(-glm::dot(dir, n), kMinApproach); }
};

void CharacterMover::Describe(TypeBuilder<CharacterMover>& t) {
    t.Field("height", &CharacterMover::height);
    t.Field("radius", &CharacterMover::radius);
    t.Field("stepOffset", &CharacterMover::stepOffset);
    t.Field("slopeLimit", &CharacterMover::slopeLimit);
    t.Field("skinWidth", &CharacterMover::skinWidth);
    t.Field("center", &CharacterMover::center);
    t.Operation("Move", &CharacterMover::Move);
    t.Operation("IsGrounded", &CharacterMover::IsGrounded);
}

Vec3 CharacterMover::CapsuleCenter() const {
    return GetTransform().PointToWorld(center);
}

Capsule CharacterMover::WorldCapsule() const {
    const Vec3 s = glm::abs(GetTransform().WorldScale());
    Capsule c;
    c.radius = radius * std::max(s.x, s.z);
    c.height = std::max(height * s.y, 2 * c.radius);
    return c;
}

std::string CharacterMover::Problem() const {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    if (!IsRunning() || Object()->GetScene() == nullptr)
        return "it is not running (disabled, or its object is inactive); enable it before moving it";
    if (!positive(radius) || !positive(height))
        return fmt::format("radius {} and height {} must both be positive", radius, height);
    if (!positive(skinWidth)) return fmt::format("skinWidth {} must be positive", skinWidth);
    if (!std::isfinite(stepOffset) || stepOffset < 0)
        return fmt::format("stepOffset {} must not be negative", stepOffset);
    if (!std::isfinite(slopeLimit) || slopeLimit < 0 || slopeLimit > 90)
        return fmt::format("slopeLimit {} must be between 0 and 90 degrees", slopeLimit);
    if (!Finite(center)) return "center is not finite";
    if (!positive(WorldCapsule().radius) || !Finite(CapsuleCenter()))
        return "its object's world scale or position leaves no capsule";
    return {};
}

bool CharacterMover::CanMove() {
    const std::string problem = Problem();
    if (problem.empty()) {
        reportedProblem_.clear();
        return true;
    }
    if (problem != reportedProblem_)
        Log::Error(fmt::format("CharacterMover on '{}': {}; Move does nothing until then", Object()->Path(),
                               problem),
                   this);
    reportedProblem_ = problem;
    return false;
}

void CharacterMover::Move(Vec3 delta) {
    if (!CanMove()) return;
    if (!Finite(delta)) {
        Log::Error(
            fmt::format(
                "CharacterMover.Move on '{}': the delta ({}, {}, {}) is not finite; the move is skipped",
                Object()->Path(), delta.x, delta.y, delta.z),
            this);
        return;
    }
    PhysicsWorld& world = Object()->GetScene()->Service<PhysicsWorld>();
    world.SyncTransforms();
    const Capsule capsule = WorldCapsule();
    const float gap = std::min(kContactGap, 0.25f * skinWidth);
    const float grow = skinWidth - gap;
    Step s{world,
           {capsule.radius + grow, capsule.height + 2 * grow},
           gap,
           stepOffset,
           std::cos(slopeLimit * math::kDegToRad),
           Object(),
           &lastDrop_};
    const Vec3 start = CapsuleCenter();

    // Out of anything that moved into the capsule, across (climbing steps only from the ground),
    // then up or down (down sticks to ground within a step when it was standing), then out again.
    Vec3 pos = StillSettled(s, start) ? start : Depenetrate(s, start);
    s.canStep = grounded_;
    pos = Slide(s, pos, Vec3(delta.x, 0, delta.z), true);
    s.canStep = false;
    if (delta.y > 0)
        pos = Slide(s, pos, Vec3(0, delta.y, 0), false);
    else
        pos = MoveDown(s, pos, -delta.y, grounded_ ? stepOffset : 0.0f);
    const bool settled = StillSettled(s, pos);
    bool clean = false;
    if (!settled) pos = Depenetrate(s, pos, &clean);
    grounded_ = delta.y <= 0 && (s.touchedGround || ProbeGround(s, pos));

    Transform& t = GetTransform();
    t.Position(t.Position() + (pos - start));
    // Kept where it was when still settled, so that small steps cannot creep away from the test.
    if (!settled) settled_ = {clean, pos, s.shape, world.Version()};
}

bool CharacterMover::StillSettled(const Step& s, Vec3 start) const {
    if (!settled_.valid || settled_.worldVersion != s.world.Version()) return false;
    if (settled_.shape.radius != s.shape.radius || settled_.shape.height != s.shape.height) return false;
    const Vec3 d = glm::abs(start - settled_.center);
    return std::max({d.x, d.y, d.z}) <= kSettledTolerance;
}

Vec3 CharacterMover::Depenetrate(const Step& s, Vec3 pos, bool* clean) const {
    // Anything inside the skin pushes the mover back out.
    for (int i = 0; i < kDepenetrateIterations; ++i) {
        const auto overlap = s.world.DeepestPenetration(s.shape, pos, s.self);
        if (!overlap || overlap->depth < kMinDepth) {
            if (clean != nullptr) *clean = !overlap || overlap->depth < 0.5f * kMinDepth;
            break;
        }
        pos += overlap->normal * overlap->depth;
    }
    return pos;
}

Vec3 CharacterMover::Slide(Step& s, Vec3 pos, Vec3 motion, bool across) const {
    Planes planes;
    const Vec3 intended = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length < kMinMove) break;
        const Vec3 dir = motion / length;
        const auto hit = s.Sweep(pos, motion);
        if (!hit) return pos + motion;
        const bool walkable = s.Walkable(hit->normal);
        // A low ledge is a step, whatever its face looks like to the round bottom of the capsule.
        if (across && s.canStep && !walkable && hit->point.y <= s.Foot(pos) + s.stepOffset &&
            TryStep(s, pos, motion))
            return pos;
        const float travel = std::max(0.0f, hit->distance - s.BackOff(dir, hit->normal));
        pos += dir * travel;
        motion -= dir * travel;
        Vec3 n = hit->normal;
        if (across && !walkable) {
            // Walls are walls: sliding along one never lifts the mover.
            n.y = 0;
            if (glm::length(n) < 1e-4f) break;
            n = glm::normalize(n);
        }
        motion = planes.Clip(motion, n);
        if (glm::dot(motion, intended) <= 0) break;  // never slide back against the move
    }
    return pos;
}

bool CharacterMover::TryStep(Step& s, Vec3& pos, Vec3 motion) const {
    // Up by the step offset (less under a ceiling), across at that height, then down onto the step.
    const auto ceiling = s.Sweep(pos, kUp * s.stepOffset);
    const float rise = ceiling ? std::max(0.0f, ceiling->distance - s.gap) : s.stepOffset;
    if (rise < 1e-3f) return false;
    const Vec3 raised = pos + kUp * rise;
    s.canStep = false;
    const Vec3 ahead = Slide(s, raised, motion, true);
    s.canStep = true;
    const Vec3 moved = ahead - raised;
    if (moved.x * moved.x + moved.z * moved.z < 1e-10f) return false;
    const auto floor = s.Sweep(ahead, -kUp * (rise + 2 * s.gap));
    if (!floor) {
        // Over the obstacle with lower ground beyond: back to the old height, and the fall goes on.
        pos = ahead - kUp * rise;
        return true;
    }
    if (floor->point.y > s.Foot(pos) + s.stepOffset + 1e-3f || !Supported(s, *floor)) return false;
    pos = ahead - kUp * std::max(0.0f, floor->distance - s.BackOff(-kUp, floor->normal));
    s.touchedGround = true;
    return true;
}

Vec3 CharacterMover::MoveDown(Step& s, Vec3 pos, float drop, float snap) const {
    // The first sweep reaches `snap` further, so a standing mover keeps to ground going down steps
    // and slopes; it only moves that far if it finds something to stand on there.
    Planes planes;
    Vec3 motion = -kUp * drop;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(motion);
        if (length + snap < kMinMove) break;
        const Vec3 dir = length > kMinMove ? motion / length : -kUp;
        const auto hit = s.Sweep(pos, dir * (length + snap));
        const bool supported = hit && Supported(s, *hit);
        if (!hit || (!supported && hit->distance > length)) return pos + motion;
        const float travel = std::max(0.0f, hit->distance - s.BackOff(dir, hit->normal));
        pos += dir * travel;
        if (supported) {
            s.touchedGround = true;
            return pos;
        }
        // Too steep to stand on: slide down along it.
        motion = planes.Clip(motion - dir * travel, hit->normal);
        snap = 0;
    }
    return pos;
}

bool CharacterMover::Supported(const Step& s, const SweepHit& hit) const {
    if (s.Walkable(hit.normal)) return true;
    if (hit.normal.y <= 0) return false;
    // On an edge the contact normal leans over, yet the mover stands on it if a walkable top lies on
    // either side: a step it is climbing, or a ledge it is standing at. A steep slope has none.
    Vec3 side(hit.normal.x, 0, hit.normal.z);
    side = glm::normalize(side);
    for (float sign : {1.0f, -1.0f}) {
        const Vec3 from = hit.point + side * (sign * kProbeSide) + kUp * kProbeHeight;
        const auto ray = s.world.CastRay(from, -kUp, 2 * kProbeHeight, s.self);
        if (ray && s.Walkable(ray->normal)) return true;
    }
    return false;
}

bool CharacterMover::ProbeGround(const Step& s, Vec3 pos) const {
    const auto hit = s.Sweep(pos, -kUp * (4 * s.gap));
    return hit && Supported(s, *hit);
}

}  // namespace jw
