// MeshRenderer: one mesh at the object's transform.
#include "engine/render/mesh_renderer.h"

#include "engine/core/transform.h"
#include "engine/render/render_pipeline.h"

namespace engine {

Vector3 MeshRenderer::SortPoint() const {
    if (!mesh) return Renderer::SortPoint();
    const Vector3 centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    return transform()->TransformPoint(centre);
}

void MeshRenderer::DrawGeometry(DrawContext& ctx, size_t) {
    if (!mesh) return;
    ctx.DrawMesh(*mesh, transform()->localToWorldMatrix());
}

}  // namespace engine
