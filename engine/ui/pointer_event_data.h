// PointerEventData: what a UI handler learns about the single pointer. The
// event system keeps it from the press to the release, so the objects and the
// camera it names are handles: one destroyed in between reads as null.
// Depends on: engine/math, engine/core (Handle).
#pragma once

#include "engine/core/handle.h"
#include "engine/math/math_types.h"

namespace engine {

class GameObject;
class Camera;

/// The pointer as the event system routes it (screen pixels, origin bottom-left).
struct PointerEventData {
    Vector2 position{0};                    ///< where the pointer is now
    Vector2 pressPosition{0};               ///< where it went down
    Vector2 delta{0};                       ///< movement since the last frame
    Vector2 scrollDelta{0};                 ///< wheel steps this frame (y above 0: away from the user)
    Handle<GameObject> pointerEnter;           ///< the raycast target under the pointer
    Handle<GameObject> pointerPress;           ///< the object handling the press
    Handle<GameObject> rawPointerPress;        ///< the raycast target that was pressed
    Handle<GameObject> pointerCurrentRaycast;  ///< the raycast target under the pointer (same as pointerEnter)
    Handle<Camera> pressEventCamera;           ///< the camera of the pressed element's canvas (null for overlays)
    bool dragging = false;               ///< the pointer moved while held
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;  ///< a handler may mark the event as dealt with
};

}  // namespace engine
