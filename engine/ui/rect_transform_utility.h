// RectTransformUtility: conversions between screen points and UI rectangles.
// Overlay canvases place their elements in screen pixels, so without a
// camera a screen point is a line straight along +z through the canvas;
// with a camera (a ScreenSpaceCamera canvas's) it is the camera's ray.
// Depends on: rect_transform.h.
#pragma once

#include "engine/math/math_types.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;

class RectTransformUtility {
public:
    /// The point of `rect`'s plane under `screenPoint` (pixels, origin
    /// bottom-left), in the rectangle's local space (relative to its pivot).
    /// False when the rectangle is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    /// True when `screenPoint` falls inside `rect`.
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine
