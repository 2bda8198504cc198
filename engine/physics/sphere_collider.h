// SphereCollider: a ball of `radius` around `center`; on a Rigidbody it
// always uses continuous collision detection, so fast balls never tunnel.
// Depends on: collider.h.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A sphere; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider, Collider)
public:
    SphereCollider() = default;

    /// Radius in the object's local units.
    float radius = 0.5f;

    ColliderShape DescribeShape() const override;
};

}  // namespace engine
