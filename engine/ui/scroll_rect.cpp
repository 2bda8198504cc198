// ScrollRect: drag, wheel, glide and the bounds of the content.
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

namespace {

/// The shift along one axis that brings [cMin, cMax] back over [vMin, vMax]:
/// a longer content must cover the view, a shorter one starts at `vHigh`-side
/// alignment (the top for the vertical axis, the left for the horizontal).
float Shift(float cMin, float cMax, float vMin, float vMax, bool alignHigh) {
    if (cMax - cMin <= vMax - vMin) return alignHigh ? vMax - cMax : vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0;
}

}  // namespace

void ScrollRect::MoveContent(Vector2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta == Vector2(0)) return;
    content->SetAnchoredPosition(content->anchoredPosition() + delta);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    auto* view = dynamic_cast<const RectTransform*>(transform());
    if (!view || !content) return;
    Vector2 now, before;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, data.position, data.pressEventCamera.Get(), now) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(view, data.position - data.delta,
                                                                  data.pressEventCamera.Get(), before))
        return;
    const Vector2 delta = now - before;
    MoveContent(delta);
    dragging = true;
    lastDragFrame = Time::frameCount;
    velocity = Time::unscaledDeltaTime > 0 ? delta / Time::unscaledDeltaTime : Vector2(0);
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    // The wheel turned away from the player shows what lies above.
    velocity = Vector2(0);
    MoveContent({data.scrollDelta.x * scrollSensitivity, -data.scrollDelta.y * scrollSensitivity});
    ClampContent();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    if (dragging) {
        const bool held = Input::touchHeld() && !Input::touchEnded();
        if (held && lastDragFrame != Time::frameCount) velocity = Vector2(0);  // a finger held still
        if (!held) dragging = false;
    } else if (inertia && velocity != Vector2(0)) {
        const float dt = Time::unscaledDeltaTime;
        velocity *= std::pow(decelerationRate, dt);
        if (std::abs(velocity.x) < 1 && std::abs(velocity.y) < 1) velocity = Vector2(0);
        MoveContent(velocity * dt);
    } else {
        velocity = Vector2(0);
    }
    ClampContent();
}

void ScrollRect::ClampContent() {
    auto* view = dynamic_cast<const RectTransform*>(transform());
    if (!view || !content) return;
    const Rect v = view->rect();
    const Rect c = content->rect();
    const Vector3 at = content->localPosition;
    Vector2 shift{0};
    if (horizontal) shift.x = Shift(at.x + c.xMin(), at.x + c.xMax(), v.xMin(), v.xMax(), false);
    if (vertical) shift.y = Shift(at.y + c.yMin(), at.y + c.yMax(), v.yMin(), v.yMax(), true);
    if (shift.x != 0) velocity.x = 0;
    if (shift.y != 0) velocity.y = 0;
    if (shift != Vector2(0)) content->SetAnchoredPosition(content->anchoredPosition() + shift);
}

}  // namespace engine
