// ScrollRect: a rectangle whose child `content` the player drags (touch or
// mouse) and scrolls with the mouse wheel. After a drag the content glides on
// and slows down; it never leaves the rectangle: a taller content keeps its
// edges outside the view's, a shorter one sits at the top (left).
// The content must be a direct child of the ScrollRect's object, unrotated
// and unscaled. Rows outside the view are not cut off: the scene covers them.
// Depends on: rect_transform.h, pointer_handlers.h, engine/core.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math_types.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
    ENGINE_COMPONENT(ScrollRect, Component)
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other) = default;

    /// The moving rectangle (a child of this object).
    RectTransform* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    /// After a drag the content keeps moving and slows down.
    bool inertia = true;
    /// The part of the glide speed left after one second.
    float decelerationRate = 0.135f;
    /// Canvas units one wheel step moves the content.
    float scrollSensitivity = 60;

    /// The glide speed in canvas units per second (not saved).
    Vector2 velocity{0};

    void OnDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;
    /// The glide after a drag, then the content is kept inside the view.
    void LateUpdate() override;
    void RemapReferences(const ReferenceMap& map) override { map.Remap(content); }

    /// Moves the content by `delta` canvas units on the axes that scroll.
    void MoveContent(Vector2 delta);
    /// Puts the content back inside the view; a clamped axis stops gliding.
    void ClampContent();

private:
    bool dragging = false;
    unsigned long long lastDragFrame = 0;
};

}  // namespace engine
