// Collider: the base of every collision shape component. A collider on an
// object with an enabled Rigidbody moves with that body; one without is
// static, and becomes a kinematic body the moment code moves its transform
// (so a swaying basket pushes the balls it meets). A trigger collider
// reports what enters it and pushes nothing. Each collider carries its own
// physics material: friction (combined by average) and bounciness
// (combined by maximum).
// Depends on: core (component), collider_shape.h.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math_types.h"
#include "engine/physics/collider_shape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsBody;

/// Base of the collision shapes; by itself it has no geometry.
class Collider : public Component {
    ENGINE_COMPONENT(Collider, Component)
public:
    Collider() = default;
    ~Collider() override;

    /// Reports entering colliders instead of pushing them.
    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in the object's local units.
    Vector3 center{0};
    /// 0 = no bounce, 1 = a perfectly elastic bounce; a pair bounces with the larger value.
    float bounciness = 0;
    /// Coulomb friction coefficient; a pair slides with the average of its two values.
    float friction = 0.6f;

    /// The enabled Rigidbody on this collider's object, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// The shape in world units at the object's current scale.
    virtual ColliderShape DescribeShape() const { return {}; }

    void OnEnable() override;
    void OnDisable() override;

    // Engine-side handles: a copy starts without them.
    Fresh<PhysicsWorld*> world;  ///< the world this collider is in, while enabled
    Fresh<PhysicsBody*> body;    ///< its back-end body, while in the world
};

}  // namespace engine
