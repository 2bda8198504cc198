// CapsuleCollider: a cylinder with hemispherical caps along one local axis.
// Depends on: collider.h.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A capsule; `height` is the full length, caps included.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider, Collider)
public:
    CapsuleCollider() = default;

    /// Cap radius in local units.
    float radius = 0.5f;
    /// Full length, caps included, in local units (never shorter than 2 × radius).
    float height = 2;
    /// Axis of the capsule: 0 x, 1 y, 2 z.
    int direction = 1;

    ColliderShape DescribeShape() const override;
};

}  // namespace engine
