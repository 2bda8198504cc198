// ColliderShape: a collider's geometry in engine terms, already scaled to
// world units. Colliders describe themselves with it; the physics back end
// turns it into a Bullet shape and rebuilds that shape whenever the
// description changes (a size field edited in code, a transform rescaled).
// Depends on: math.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/math_types.h"

namespace engine {

/// The world-unit geometry of one collider, centred on the body's origin.
struct ColliderShape {
    enum class Kind { None, Sphere, Box, Capsule, Mesh, Torus };
    Kind kind = Kind::None;
    float radius = 0;                                ///< sphere, capsule
    float height = 0;                                ///< capsule: total height, caps included
    int direction = 1;                               ///< capsule axis: 0 x, 1 y, 2 z
    Vector3 halfExtents{0};                          ///< box
    float majorRadius = 0;                           ///< torus: ring centre to tube centre
    float minorRadius = 0;                           ///< torus: tube radius
    int segments = 0;                                ///< torus: pieces around the ring
    Vector3 meshScale{1};                            ///< mesh: scale applied to the vertices
    const std::vector<Vector3>* vertices = nullptr;  ///< mesh, in the collider's local units
    const std::vector<int>* triangles = nullptr;     ///< mesh: three vertex indices per triangle
    size_t vertexCount = 0;                          ///< mesh: sizes, so a replaced mesh shows as a change
    size_t indexCount = 0;
    unsigned meshVersion = 0;  ///< mesh: bumped whenever the mesh data changes

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
