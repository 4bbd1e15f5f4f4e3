// SphereCollider: a sphere around `center` (in the object's space). A non-uniform world scale scales
// the radius by its largest component, so the sphere always encloses the scaled object.
#pragma once

#include "platform/physics/Collider.hpp"

namespace jw {

class SphereCollider final : public Collider {
  public:
    static constexpr const char* kTypeName = "SphereCollider";
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    static void Describe(TypeBuilder<SphereCollider>& t);
    ColliderKind Kind() const override { return ColliderKind::Sphere; }
    ColliderShape Shape(Vec3 worldScale) const override;
    ColliderFields Fields() const override {
        ColliderFields fields;
        fields.a = center;
        fields.b.x = radius;
        return fields;
    }
    // Whether Fields() still gives `kept` (what it gave before), read straight from the fields: the
    // physics sync asks it of every collider before each query.
    bool StillHas(const ColliderFields& kept) const {
        return SameBits(center, kept.a) && SameBits(radius, kept.b.x);
    }
};

}  // namespace jw
