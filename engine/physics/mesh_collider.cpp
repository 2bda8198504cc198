// MeshCollider: its mesh and world-unit scale.
#include "engine/physics/mesh_collider.h"

#include <utility>

#include "engine/core/transform.h"

namespace engine {

// Takes over both arrays and bumps the version, so a new mesh of equal size still changes the
// description.
void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ++meshVersion;
}

ColliderShape MeshCollider::DescribeShape() const {
    ColliderShape d;
    d.kind = ColliderShape::Kind::Mesh;
    d.meshScale = transform()->lossyScale();
    // These point into this collider rather than copying, so the description must not outlive it.
    d.vertices = &vertices;
    d.triangles = &triangles;
    d.vertexCount = vertices.size();
    d.indexCount = triangles.size();
    d.meshVersion = meshVersion;
    return d;
}

}  // namespace engine
