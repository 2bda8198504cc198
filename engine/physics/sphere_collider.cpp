// SphereCollider: its world-unit shape.
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

ColliderShape SphereCollider::DescribeShape() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    ColliderShape d;
    d.kind = ColliderShape::Kind::Sphere;
    // The largest axis keeps the shape round: radius 0.5 at scale (1, -3, 2) gives 0.5 × 3 = 1.5,
    // the sign dropped by the abs above.
    d.radius = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return d;
}

}  // namespace engine
