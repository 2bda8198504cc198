// RawImage: one quad with the uv rectangle.
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::PopulateMesh(UiMesh& mesh, const GraphicContext&) {
    mesh.Clear();
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.AddQuad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                 VertexColor());
}

}  // namespace engine
