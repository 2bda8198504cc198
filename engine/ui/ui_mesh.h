// UiMesh: the triangles one graphic draws, in the local space of its
// rectangle (canvas units, relative to the pivot). The canvas maps them to
// screen pixels with the element's world matrix when it draws.
// Depends on: engine/math.
#pragma once

#include <vector>

#include "engine/math/math_types.h"

namespace engine {

/// One corner of a UI triangle.
struct UiMeshVertex {
    Vector2 position{0};  ///< rectangle-local, canvas units
    Vector2 uv{0};        ///< texture coordinates, (0, 0) = the texture's bottom-left
    Color color;
};

/// Triangles, three vertices each.
struct UiMesh {
    std::vector<UiMeshVertex> vertices;
    /// Triangles where the graphic's texture is all one colour, `plainTexel`:
    /// drawn without sampling it (vertex colour × plainTexel), which is
    /// cheaper to fill. Their uvs are kept, so they can join `vertices`.
    std::vector<UiMeshVertex> plainVertices;
    Color plainTexel{1, 1, 1, 1};

    void Clear() {
        vertices.clear();
        plainVertices.clear();
    }
    /// Moves the plain triangles back among the textured ones.
    void MergePlain() {
        vertices.insert(vertices.end(), plainVertices.begin(), plainVertices.end());
        plainVertices.clear();
    }
    bool Empty() const { return vertices.empty() && plainVertices.empty(); }
    /// A quad from min to max with uvs from uvMin to uvMax, as two triangles.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color) {
        const UiMeshVertex a{min, uvMin, color}, b{{min.x, max.y}, {uvMin.x, uvMax.y}, color},
            c{max, uvMax, color}, d{{max.x, min.y}, {uvMax.x, uvMin.y}, color};
        vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    void AddTriangle(const UiMeshVertex& a, const UiMeshVertex& b, const UiMeshVertex& c) {
        vertices.insert(vertices.end(), {a, b, c});
    }
};

}  // namespace engine
