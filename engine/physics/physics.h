// Physics: the game's entry point to the active scene's physics world —
// ray casts, gravity, and the layer-pair collision matrix.
// Depends on: core (scene), raycast_hit.h.
#pragma once

#include <limits>

#include "engine/math/math_types.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

/// Static queries and settings of physics.
class Physics {
public:
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Casts a ray in the active scene; true and `hit` filled when a
    /// non-trigger collider on a layer in `layerMask` lies within `maxDistance`.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);
    /// The same for a Ray.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);

    /// Makes colliders on layers a and b pass through each other (or collide again).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// True when layers a and b do not collide.
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    /// Every layer pair collides again.
    static void ResetLayerCollisions();
    /// The 32 rows of the matrix: bit b of row a set = a and b collide.
    static unsigned LayerCollisionMask(int layer);
    /// Bumped on every change of the matrix, so worlds refilter their pairs.
    static unsigned LayerMatrixVersion();

    /// Gravity of the active scene (units/s²).
    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
};

}  // namespace engine
