// Graphic: default mesh (a filled rectangle) and hit test.
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    // The root canvas: it lays out, scales and draws the whole tree, nested canvases included.
    Canvas* found = nullptr;
    for (Transform* t = transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject->GetComponent<Canvas>()) found = c;
    }
    return found;
}

void Graphic::PopulateMesh(UiMesh& mesh, const GraphicContext&) {
    mesh.Clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.AddQuad(r.min(), r.max(), {0, 0}, {1, 1}, VertexColor());
}

bool Graphic::HitLocal(const Vector2& localPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->rect().Contains(localPoint);
}

}  // namespace engine
