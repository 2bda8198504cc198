// UiBatch: immediate drawing of 2D triangles in screen pixels for the UI
// module's canvases (called from RenderOverlay::DrawOverlay). Positions are
// pixels with the origin at the bottom-left of the screen; UV (0, 0) is the
// bottom-left of the texture. Colours are straight (not premultiplied) alpha
// and blend as src·a + dst·(1 − a); no depth test, no culling. With the null
// back end every call is a no-op.
// Depends on: texture.h, math.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/render/texture.h"

namespace engine {

/// One corner of a UI triangle.
struct UiVertex {
    Vector2 position;  ///< pixels, origin bottom-left
    Vector2 uv;        ///< texture coordinates, (0, 0) bottom-left
    Color color;       ///< straight alpha; multiplies the texture
};

class UiBatch {
public:
    /// Draws `triangles` (three vertices each) now with `texture` (null = white).
    /// `alphaTexture`: the texture's alpha is coverage and its colour is
    /// ignored (font atlases). `clipRectPixels` (xMin, yMin, xMax, yMax in
    /// pixels, origin bottom-left) limits drawing to that rectangle. `additive`:
    /// src·a is added to what is there (glows, particles), alpha kept.
    static void Draw(const std::shared_ptr<Texture>& texture, const std::vector<UiVertex>& triangles,
                     bool alphaTexture = false, const Vector4* clipRectPixels = nullptr, bool additive = false);
    /// Draw calls issued since the counter was last read and reset (for tests).
    static int TakeDrawCount();
};

}  // namespace engine
