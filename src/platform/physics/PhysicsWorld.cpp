#include "platform/physics/PhysicsWorld.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/CapsuleQueries.hpp"
#include "platform/physics/detail/ColliderBody.hpp"
#include "platform/physics/detail/MeshShapeCache.hpp"
#include "platform/physics/detail/RayQuery.hpp"

namespace jw {

using physics_detail::ColliderBody;
using physics_detail::Finite;
using physics_detail::Pose;

namespace {

btDefaultCollisionConstructionInfo SmallPools() {
    // The queries need a handful of contact algorithms at a time; the pools grow on the heap if not.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

bool ValidCapsule(const Capsule& c) {
    return std::isfinite(c.radius) && c.radius > 0 && std::isfinite(c.height);
}

// What each sync checks of a collider, kept apart from its body, side by side with the others': every
// query syncs first, and the check of all colliders' fields then reads this short array and each
// collider's own fields, instead of each body and its collider.
struct Watched {
    Collider* owner = nullptr;
    ColliderKind kind = ColliderKind::Box;
    bool placed = false;    // placed by the last sync that read `fields`
    ColliderFields fields;  // the collider's fields at the last sync that read them

    // The collider's fields now. The collider classes are final: going by the kind reads them inline.
    ColliderFields Now() const {
        switch (kind) {
            case ColliderKind::Box:
                return Of<BoxCollider>().Fields();
            case ColliderKind::Sphere:
                return Of<SphereCollider>().Fields();
            case ColliderKind::Mesh:
                return Of<MeshCollider>().Fields();
        }
        return owner->Fields();
    }
    // Whether they are still `fields`, bit for bit (a field that is not a number equals itself, so it
    // is not rebuilt and looked at again at every query). Each kind compares its own fields in place:
    // building them into a struct first stalled on reading back the stores just made.
    bool Unchanged() const {
        switch (kind) {
            case ColliderKind::Box:
                return Of<BoxCollider>().StillHas(fields);
            case ColliderKind::Sphere:
                return Of<SphereCollider>().StillHas(fields);
            case ColliderKind::Mesh:
                return Of<MeshCollider>().StillHas(fields);
        }
        return Stand(owner->Fields());
    }

  private:
    template <typename Kind>
    const Kind& Of() const {
        return *static_cast<const Kind*>(owner);
    }
    bool Stand(const ColliderFields& now) const {
        return Collider::SameBits(now.a, fields.a) && Collider::SameBits(now.b, fields.b) && now.mesh == fields.mesh &&
               now.meshVersion == fields.meshVersion;
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    // Nothing here asks for overlapping pairs, so the broadphase keeps none.
    btNullPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<std::unique_ptr<ColliderBody>> bodies;
    std::vector<Watched> watched;  // one per body, at the body's index
    std::vector<const btDbvtNode*> rayStack;  // scratch for the rays' walks through the broadphase

    int joinsSinceBalance = 0;

    void Join(ColliderBody& body) {
        if (body.inBroadphase) return;
        world.addCollisionObject(&body.Object());
        // Adding takes the shape's bare bounds, updating pads them by the contact threshold: pad now,
        // so a flat mesh's broadphase box does not depend on whether it has moved since.
        world.updateSingleAabb(&body.Object());
        body.inBroadphase = true;
        Balance();
    }
    // The tree puts a collider whose box ties with others always on the same side, so colliders
    // piled in one place make it a chain that every later insert walks down. Rebuilding it now and
    // then, every sqrt(n log n) joins, keeps n joins at about n^1.5 work instead of n^2.
    void Balance() {
        const double leaves = broadphase.m_sets[0].m_leaves;
        const double every = std::max(256.0, std::sqrt(leaves * std::log2(leaves + 2)));
        if (++joinsSinceBalance < every) return;
        joinsSinceBalance = 0;
        // Split top-down all the way: the bottom-up pass below a threshold is cubic in its leaves.
        broadphase.m_sets[0].optimizeTopDown(2);
    }
    // After a sync that joined colliders: a tree grown one insert at a time is lopsided, and every ray
    // and sweep walks it. When the joins since the last rebuild are a quarter of the tree or more (a
    // scene's load, most of all), building it top-down once costs in proportion to those joins.
    void BalanceAfterJoins() {
        const int leaves = broadphase.m_sets[0].m_leaves;
        if (joinsSinceBalance == 0 || 4 * joinsSinceBalance < leaves) return;
        joinsSinceBalance = 0;
        broadphase.m_sets[0].optimizeTopDown(2);
    }
    void Leave(ColliderBody& body) {
        if (!body.inBroadphase) return;
        world.removeCollisionObject(&body.Object());
        body.inBroadphase = false;
    }
};

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
    impl_->world.setForceUpdateAllAabbs(false);
    // Without this the broadphase tests every added or moved collider against the whole tree for pairs
    // nobody reads: colliders piled in one place then cost time quadratic in their number.
    impl_->broadphase.m_deferedcollide = true;
    // Colliders already running when the world is made: objects that came over from the last scene.
    for (Component* c : scene_.OrderedComponents())
        if (auto* collider = dynamic_cast<Collider*>(c); collider && collider->IsRunning()) Add(*collider);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& body : impl_->bodies) {
        impl_->Leave(*body);
        body->Owner().world_ = nullptr;
        body->Owner().body_ = nullptr;
    }
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.world_ == this) return;
    if (collider.world_ != nullptr) collider.world_->Remove(collider);
    auto body = std::make_unique<ColliderBody>(collider);
    body->index = impl_->bodies.size();
    collider.world_ = this;
    collider.body_ = body.get();
    impl_->bodies.push_back(std::move(body));
    impl_->watched.push_back({&collider, collider.Kind()});
    ++version_;
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this || collider.body_ == nullptr) return;
    auto& bodies = impl_->bodies;
    auto& watched = impl_->watched;
    const size_t index = collider.body_->index;
    impl_->Leave(*bodies[index]);
    if (index + 1 != bodies.size()) {
        bodies[index] = std::move(bodies.back());
        bodies[index]->index = index;
        watched[index] = watched.back();
    }
    bodies.pop_back();
    watched.pop_back();
    collider.world_ = nullptr;
    collider.body_ = nullptr;
    ++version_;
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::SyncTransforms() {
    // Placed colliders watch their transforms: while none has moved since the last sync, each placed
    // collider is where it was, and only its fields need a look.
    const bool unmoved = synced_ && Transform::WatchedMoves() == syncedMoves_;
    auto& bodies = impl_->bodies;
    auto& watched = impl_->watched;
    // A sync adds and removes no bodies.
    const size_t count = bodies.size();
    for (size_t i = 0; i < count; ++i) {
        Watched& w = watched[i];
        // Placed where its unmoved object is, with the fields its shape was built from: nothing to
        // do. Tested here, as most bodies are, so that they cost no call.
        if (unmoved && w.placed && w.Unchanged()) continue;
        w.fields = w.Now();
        Sync(*bodies[i], unmoved);
        // A body in the broadphase was placed by this sync.
        w.placed = bodies[i]->inBroadphase;
    }
    impl_->BalanceAfterJoins();
    synced_ = true;
    syncedMoves_ = Transform::WatchedMoves();
}

void PhysicsWorld::Sync(ColliderBody& body, bool unmoved) {
    Collider& collider = body.Owner();
    const Transform& t = collider.GetTransform();
    // An object that has not moved since the last sync keeps its pose; only the fields are checked.
    const uint64_t stamp = unmoved && body.inBroadphase ? body.syncedStamp : t.WorldStamp();
    const bool moved = stamp != body.syncedStamp || !body.inBroadphase;
    if (moved) t.Watch();
    const Pose pose = moved ? Pose{t.Position(), t.Rotation(), t.WorldScale()} : body.Placed();
    const ColliderShape shape = collider.Shape(pose.scale);
    const bool reshape = body.NeedsRebuild(shape);
    if (!reshape && body.IsPlacedAt(pose)) {
        body.syncedStamp = stamp;
        return;
    }
    ++version_;

    auto report = [&](const std::string& problem) {
        impl_->Leave(body);
        if (problem == body.problem) return;
        body.problem = problem;
        Log::Warning(fmt::format("{} on '{}': {}; it collides with nothing until that is fixed",
                                 collider.TypeName(), collider.Object()->Path(), problem),
                     &collider);
    };
    if (reshape) {
        impl_->Leave(body);  // the broadphase proxy is rebuilt with the new shape's bounds
        if (Status s = body.Rebuild(shape); !s) return report(s.error());
    }
    if (!body.HasShape()) return;
    if (!Finite(pose.position) || !physics_detail::Finite(pose.rotation) || !Finite(pose.scale))
        return report("its object's world position, rotation or scale is not finite");
    body.Place(pose);
    body.syncedStamp = stamp;
    if (body.inBroadphase)
        impl_->world.updateSingleAabb(&body.Object());
    else
        impl_->Join(body);
    body.problem.clear();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance) {
    SyncTransforms();
    return CastRay(origin, direction, maxDistance, nullptr);
}

std::optional<RaycastHit> PhysicsWorld::CastRay(Vec3 origin, Vec3 direction, float maxDistance,
                                                const SceneObject* ignore) const {
    if (!Finite(origin) || !Finite(direction) || !std::isfinite(maxDistance) || maxDistance <= 0)
        return std::nullopt;
    // Scaled by its largest component first, so tiny and huge directions normalise without
    // underflow or overflow.
    const float largest = std::max({std::abs(direction.x), std::abs(direction.y), std::abs(direction.z)});
    if (largest == 0) return std::nullopt;
    const Vec3 unit = glm::normalize(direction / largest);
    physics_detail::RayQuery query(origin, unit, std::min(maxDistance, kLongestRay), ignore);
    query.Run(impl_->broadphase, impl_->rayStack);
    return query.Hit();
}

std::optional<SweepHit> PhysicsWorld::SweepCapsule(const Capsule& capsule, Vec3 from, Vec3 to,
                                                   const SceneObject* ignore) const {
    if (!Finite(from) || !Finite(to) || !ValidCapsule(capsule)) return std::nullopt;
    return physics_detail::SweepCapsule(impl_->world, capsule, from, to, ignore, capsuleMethod_);
}

std::optional<Penetration> PhysicsWorld::DeepestPenetration(const Capsule& capsule, Vec3 center,
                                                            const SceneObject* ignore) {
    if (!Finite(center) || !ValidCapsule(capsule)) return std::nullopt;
    return physics_detail::DeepestPenetration(impl_->world, capsule, center, ignore, capsuleMethod_);
}

void PhysicsWorld::SetMeshTreeLayout(MeshTreeLayout layout) {
    physics_detail::MeshShapeCache::Main().Layout(layout);
}

MeshTreeLayout PhysicsWorld::GetMeshTreeLayout() {
    return physics_detail::MeshShapeCache::Main().Layout();
}

}  // namespace jw
