// MeshRenderer: one mesh at the object's transform.
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/gl_camera_pass.h"

namespace engine {

Vector3 MeshRenderer::SortPoint() const {
    if (!mesh) return Renderer::SortPoint();
    const Vector3 centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    return transform()->TransformPoint(centre);
}

bool MeshRenderer::WorldBounds(Vector3& min, Vector3& max) const {
    if (!mesh || mesh->vertices.empty()) return false;
    // The mesh box's centre and half extents through the object's matrix:
    // each world half extent sums the absolute contributions of the local ones.
    const Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vector3 centre = Vector3(m * Vector4((lo + hi) * 0.5f, 1.0f));
    const Vector3 half = (hi - lo) * 0.5f;
    Vector3 extent(0);
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(Vector3(m[axis])) * half[axis];
    min = centre - extent;
    max = centre + extent;
    return true;
}

int MeshRenderer::WorldFaces(Vector4* out, int max) const {
    if (!mesh) return 0;
    const std::vector<Vector4>& local = mesh->Faces();
    if (local.empty() || static_cast<int>(local.size()) > max) return 0;
    // Planes go through the inverse transpose of the transform.
    const Matrix4x4 m = transform()->localToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return 0;
    const Matrix4x4 planes = glm::transpose(glm::inverse(m));
    int count = 0;
    for (const Vector4& f : local) {
        const Vector4 w = planes * f;
        const float len = glm::length(Vector3(w));
        if (len < 1e-12f) return 0;
        out[count++] = w / len;
    }
    return count;
}

bool MeshRenderer::WorldFlatNormal(Vector3& normal) const {
    Vector3 local;
    if (!mesh || !mesh->FlatNormal(local)) return false;
    // Normals go through the inverse transpose (a squashed plane still faces the same way).
    const glm::mat3 m3(transform()->localToWorldMatrix());
    if (std::abs(glm::determinant(m3)) < 1e-12f) return false;
    const Vector3 n = glm::transpose(glm::inverse(m3)) * local;
    const float len = glm::length(n);
    if (len < 1e-12f) return false;
    normal = n / len;
    return true;
}

void MeshRenderer::DrawGeometry(DrawContext& ctx, size_t) {
    if (!mesh) return;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    Mesh* drawn = mesh.get();
    if (!mesh->detailLevels.empty()) {
        // Small on screen, a round mesh is drawn with fewer triangles.
        const Vector3 centre = Vector3(m * Vector4((mesh->boundsMin() + mesh->boundsMax()) * 0.5f, 1.0f));
        const float scale = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
        drawn = &mesh->AtPixelSize(ctx.PixelsAcross(centre, mesh->boundsRadius() * scale));
    }
    ctx.DrawMesh(*drawn, m);
}

}  // namespace engine
