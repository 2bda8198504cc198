// Graphic: the base of everything a canvas draws (images, texts, raw
// images). A graphic fills a UiMesh in its rectangle's local space; the
// canvas colours it by the group alpha and maps it to the screen. A graphic
// with raycastTarget set is what the pointer can hit.
// Depends on: rect_transform.h, ui_mesh.h, engine/core.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math_types.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Texture;
class Canvas;

/// What a graphic needs to know to build its mesh.
struct GraphicContext {
    float scaleFactor = 1;  ///< screen pixels per canvas unit (text rasterises at this size)
};

class Graphic : public Component {
    ENGINE_COMPONENT(Graphic, Component)
public:
    Graphic() = default;

    /// Base colour (straight alpha), multiplied into every vertex.
    Color color = Color::White();
    /// Can be hit by the pointer.
    bool raycastTarget = true;

    /// A colour multiplied on top of `color` by controls (press tint, toggle check); not saved.
    Color tint() const { return tintColor; }
    void SetTint(const Color& c) { tintColor = c; }

    /// The rectangle (null when the object has a plain Transform).
    RectTransform* rectTransform() const;
    /// The root canvas this graphic draws in (the topmost canvas above it).
    Canvas* canvas() const;

    /// Fills `mesh` (cleared first) with this graphic's triangles, coloured by color × tint.
    virtual void PopulateMesh(UiMesh& mesh, const GraphicContext& ctx);
    /// The texture to draw with (null: plain white).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    /// The texture holds coverage in alpha only (font atlases).
    virtual bool alphaTexture() const { return false; }
    /// True when the pointer at `localPoint` (rectangle-local) hits this graphic.
    virtual bool HitLocal(const Vector2& localPoint) const;

    /// The colour the vertices get: color × tint.
    Color VertexColor() const { return color * tintColor; }

private:
    Fresh<Color> tintColor;  ///< white
};

}  // namespace engine
