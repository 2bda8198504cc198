// TorusCollider: a ring (the basket's hoop) lying in the object's local
// x–z plane around its y axis, built from `segments` capsules along the
// ring so that a ball meets a smooth round tube from every side.
// Depends on: collider.h.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

/// A torus around the local y axis; radii in local units.
class TorusCollider : public Collider {
    ENGINE_COMPONENT(TorusCollider, Collider)
public:
    TorusCollider() = default;

    /// Distance from the ring's centre to the centre of its tube.
    float majorRadius = 0.5f;
    /// Radius of the tube.
    float minorRadius = 0.05f;
    /// Capsules around the ring (at least 3; more is rounder).
    int segments = 24;

    ColliderShape DescribeShape() const override;
};

}  // namespace engine
