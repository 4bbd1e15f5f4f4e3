/*
 * Registers the box's fields by name and builds its scaled shape from them.
 */
#include "platform/physics/BoxCollider.hpp"

namespace jw {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

ColliderShape BoxCollider::Shape(Vec3 worldScale) const {
    ColliderShape shape;
    shape.kind = ColliderKind::Box;
    shape.offset = center * worldScale;
    // Mirroring keeps extents positive: size 2 at scale -3 gives 3.
    shape.halfExtents = 0.5f * glm::abs(size * worldScale);
    return shape;
}

}  // namespace jw
