// Shadow: mesh copies under the original.
#include "engine/ui/shadow.h"

#include <vector>

namespace engine {

// Rebuilds the vertex list as one shifted, recoloured copy of the mesh per offset, followed by the
// original vertices. With outline set, 6 vertices become 30.
void Shadow::ModifyMesh(UiMesh& mesh) const {
    std::vector<Vector2> offsets;
    if (outline) {
        offsets = {{effectDistance.x, effectDistance.y},
                   {-effectDistance.x, effectDistance.y},
                   {effectDistance.x, -effectDistance.y},
                   {-effectDistance.x, -effectDistance.y}};
    } else {
        offsets = {effectDistance};
    }
    std::vector<UiMeshVertex> out;
    out.reserve(mesh.vertices.size() * (offsets.size() + 1));
    for (const Vector2& o : offsets) {
        for (const UiMeshVertex& v : mesh.vertices) {
            UiMeshVertex s = v;
            s.position += o;
            // Multiplying by the vertex alpha lets the shadow fade with the graphic.
            s.color = Color(effectColor.r, effectColor.g, effectColor.b, effectColor.a * v.color.a);
            out.push_back(s);
        }
    }
    // The originals go last so that they draw over the copies.
    out.insert(out.end(), mesh.vertices.begin(), mesh.vertices.end());
    mesh.vertices = std::move(out);
}

}  // namespace engine
