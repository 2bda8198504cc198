// MeshRenderer: draws a mesh asset (the `mesh` field, by asset name, e.g.
// "sphere") at its object's transform with its materials.
// Depends on: renderer.h, mesh.h.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer, Renderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other) = default;

    std::shared_ptr<Mesh> mesh;

    Vector3 SortPoint() const override;
    bool WorldBounds(Vector3& min, Vector3& max) const override;
    bool WorldFlatNormal(Vector3& normal) const override;
    int WorldFaces(Vector4* out, int max) const override;
    bool HasVertexColors() const override { return mesh && !mesh->colors.empty(); }
    void DrawGeometry(DrawContext& ctx, size_t index) override;
};

}  // namespace engine
