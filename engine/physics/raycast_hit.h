// RaycastHit: what Physics::Raycast found.
// Depends on: math.
#pragma once

#include "engine/math/math_types.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// The first collider along a ray.
struct RaycastHit {
    Collider* collider = nullptr;    ///< the collider hit
    Rigidbody* rigidbody = nullptr;  ///< its rigidbody, or null for a static collider
    Vector3 point{0};                ///< world point of impact
    Vector3 normal{0};               ///< surface normal there, facing the ray
    float distance = 0;              ///< from the ray's origin to `point`

    /// The collider's object (null when nothing was hit).
    GameObject* gameObject() const;
    /// The collider's transform (null when nothing was hit).
    Transform* transform() const;
};

}  // namespace engine
