// Shadow: a drop shadow or an outline under a graphic's mesh, for arcade
// readability of texts over busy backgrounds. The copies are drawn first in
// effectColor (its alpha times the vertex alpha), then the graphic itself.
// Depends on: ui_mesh.h, engine/core.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Shadow : public Component {
    ENGINE_COMPONENT(Shadow, Component)
public:
    Shadow() = default;
    Shadow(const Shadow& other) = default;

    Color effectColor{0, 0, 0, 0.5f};
    /// Offset of the copy in canvas units (right and down by default).
    Vector2 effectDistance{2, -2};
    /// Four copies (±x, ±y) around the mesh instead of one offset copy.
    bool outline = false;

    /// Adds the shadow copies in front of the mesh's own triangles.
    void ModifyMesh(UiMesh& mesh) const;
};

}  // namespace engine
