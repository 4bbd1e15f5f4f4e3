/*
 * Turns the sphere's local centre and radius into world units for the physics sync.
 */
#include "platform/physics/SphereCollider.hpp"

#include <algorithm>
#include <cmath>

namespace jw {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

ColliderShape SphereCollider::Shape(Vec3 worldScale) const {
    // Only the radius takes magnitudes, the offset keeps signs: at scale -2 throughout, centre x 1
    // gives -2 and radius 0.5 gives 1.
    const Vec3 s = glm::abs(worldScale);
    ColliderShape shape;
    shape.kind = ColliderKind::Sphere;
    shape.offset = center * worldScale;
    shape.radius = radius * std::max({s.x, s.y, s.z});
    return shape;
}

}  // namespace jw
