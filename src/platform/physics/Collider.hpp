// Collider: the common base of the shapes a scene object can collide with (spheres, boxes, meshes).
// A running collider is in its scene's PhysicsWorld: it joins when it is enabled and leaves when it is
// disabled or destroyed; its place follows its object's world position, rotation and scale, synced
// after each physics step and before every ray cast or character move. A trigger collider is kept in
// the world but ray casts and character movers pass through it.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/math/Math.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Registry.hpp"

namespace jw {

class PhysicsWorld;
namespace physics_detail {
class ColliderBody;
}

enum class ColliderKind { Sphere, Box, Mesh };

// What a collider's shape is made of right now, in world units. The world compares it with what it
// built last time and rebuilds the shape when it differs, so fields may change at any time.
struct ColliderShape {
    ColliderKind kind = ColliderKind::Sphere;
    Vec3 offset{0, 0, 0};       // the centre in the object's axes, world scale applied
    float radius = 0;           // sphere
    Vec3 halfExtents{0, 0, 0};  // box
    Vec3 scale{1, 1, 1};        // mesh: the object's world scale
    MeshPtr mesh;               // mesh
    uint64_t meshVersion = 0;
    bool operator==(const ColliderShape&) const = default;
};

// The raw fields a collider's shape is made from, for a cheap check between syncs: equal fields at an
// unchanged world scale give an equal shape, without building it. A mesh is named by its address and
// version (the built shape keeps the mesh alive, so the address cannot be reused meanwhile).
struct ColliderFields {
    Vec3 a{0, 0, 0};
    Vec3 b{0, 0, 0};
    const void* mesh = nullptr;
    uint64_t meshVersion = 0;
    bool operator==(const ColliderFields&) const = default;
};

class Collider : public Component {
  public:
    static constexpr const char* kTypeName = "Collider";
    // Ray casts and character movers pass through a trigger.
    bool isTrigger = false;

    ~Collider() override;
    static void Describe(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); }

    virtual ColliderKind Kind() const = 0;
    // The shape for the object's current world scale.
    virtual ColliderShape Shape(Vec3 worldScale) const = 0;
    // What Shape() reads from this collider, world scale aside.
    virtual ColliderFields Fields() const = 0;

    // The world this collider is in while it runs; null otherwise.
    PhysicsWorld* World() const { return world_; }

    void OnEnable() final;
    void OnDisable() final;

    // Whether two plain values hold the same bits: a field that is not a number equals itself, so it
    // is not taken for a change at every sync.
    template <typename T>
    static bool SameBits(const T& x, const T& y) {
        return std::memcmp(&x, &y, sizeof(T)) == 0;
    }

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderBody* body_ = nullptr;
};

}  // namespace jw
