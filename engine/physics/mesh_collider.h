// MeshCollider: a static triangle mesh, e.g. from a procedural shape. It
// never moves as a simulated body: on a dynamic Rigidbody it acts as a
// kinematic one (triangle soups have no volume to integrate).
// Depends on: collider.h.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

/// A triangle mesh collider in the object's local units.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider, Collider)
public:
    MeshCollider() = default;

    /// Vertex positions in local units.
    std::vector<Vector3> vertices;
    /// Three indices into `vertices` per triangle.
    std::vector<int> triangles;

    /// Replaces the mesh; the body picks it up at the next step.
    void SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles);
    /// Call after editing `vertices` or `triangles` in place.
    void MarkMeshChanged() { ++meshVersion; }

    ColliderShape DescribeShape() const override;

private:
    Fresh<unsigned> meshVersion;
};

}  // namespace engine
