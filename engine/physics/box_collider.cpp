// BoxCollider: its world-unit shape.
#include "engine/physics/box_collider.h"

#include "engine/core/transform.h"

namespace engine {

// Turns full local edge lengths into positive world half extents: size 2 at scale -3 gives 3.
ColliderShape BoxCollider::DescribeShape() const {
    ColliderShape d;
    d.kind = ColliderShape::Kind::Box;
    d.halfExtents = glm::abs(size * transform()->lossyScale()) * 0.5f;
    return d;
}

}  // namespace engine
