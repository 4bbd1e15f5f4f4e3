// BoxCollider: a box of `size` around `center`, along the object's axes, scaled by its world scale.
#pragma once

#include "platform/physics/Collider.hpp"

namespace jw {

class BoxCollider final : public Collider {
  public:
    static constexpr const char* kTypeName = "BoxCollider";
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    static void Describe(TypeBuilder<BoxCollider>& t);
    ColliderKind Kind() const override { return ColliderKind::Box; }
    ColliderShape Shape(Vec3 worldScale) const override;
    ColliderFields Fields() const override {
        ColliderFields fields;
        fields.a = center;
        fields.b = size;
        return fields;
    }
    // Whether Fields() still gives `kept` (what it gave before), read straight from the fields: the
    // physics sync asks it of every collider before each query.
    bool StillHas(const ColliderFields& kept) const { return SameBits(center, kept.a) && SameBits(size, kept.b); }
};

}  // namespace jw
