// CapsuleCollider: its world-unit shape.
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

// Scales a capsule that must stay round, so the larger cross-axis scale sets its radius: the
// default capsule at scale (1, 3, 2) gets radius 1 and height 6.
ColliderShape CapsuleCollider::DescribeShape() const {
    const Vector3 s = glm::abs(transform()->lossyScale());
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float along = s[axis];
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ColliderShape d;
    d.kind = ColliderShape::Kind::Capsule;
    d.direction = axis;
    d.radius = std::fabs(radius) * across;
    // A shorter height is raised to two radii, a sphere.
    d.height = std::max(std::fabs(height) * along, 2 * d.radius);
    return d;
}

}  // namespace engine
