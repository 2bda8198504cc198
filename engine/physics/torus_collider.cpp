// TorusCollider: its world-unit shape.
#include "engine/physics/torus_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

ColliderShape TorusCollider::DescribeShape() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    ColliderShape d;
    d.kind = ColliderShape::Kind::Torus;
    // The ring spreads in x and z; the tube keeps its round section at the largest scale.
    d.majorRadius = std::fabs(majorRadius) * std::max(s.x, s.z);
    d.minorRadius = std::fabs(minorRadius) * std::max({s.x, s.y, s.z});
    d.segments = std::max(3, segments);
    return d;
}

}  // namespace engine
