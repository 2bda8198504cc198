// Slider: value rules, pointer mapping and visuals.
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

// Keeps a raw value, reads it through the range, and shows it by moving the anchors of the fill
// and the handle. Pointer input runs the other way: FollowPointer turns a screen point into a
// fraction, which passes through SetNormalizedValue and SetValue to Set, where the visuals are
// updated and listeners told. The range may be given in either order.
float Slider::Clamped(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN compares false with everything, so clamp would let it through.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return Clamped(rawValue);
}

void Slider::Set(float v, bool notify) {
    // The raw value is kept, so a value loaded before its range still lands right.
    const float old = value();
    rawValue = std::isnan(v) ? minValue : v;
    UpdateVisuals();
    // Compares the values as read, not the raw ones: in a range of 0 to 1, going from 1 to 5
    // raises no event.
    if (notify && value() != old) onValueChanged.Invoke(this, value());
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0;
    // Also works with the ends swapped: min 10, max 0 and value 2.5 give 0.75.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (fillRect) {
        Vector2 lo(0), hi(1);
        if (reversed) {
            // The fill grows from the far end: t 0.3 covers 0.7 to 1.
            lo[axis] = 1 - t;
        } else {
            hi[axis] = t;
        }
        fillRect->SetAnchorMin(lo);
        fillRect->SetAnchorMax(hi);
    }
    if (handleRect) {
        Vector2 lo(0), hi(1);
        // Both anchors meet on the sliding axis, so the handle keeps its own size there and
        // stretches across the other.
        lo[axis] = hi[axis] = reversed ? 1 - t : t;
        handleRect->SetAnchorMin(lo);
        handleRect->SetAnchorMax(hi);
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    // The handle's parent is preferred because the handle's anchors are fractions of that
    // rectangle; the fill's parent and then the slider's own rectangle stand in for it.
    const RectTransform* area = nullptr;
    if (handleRect && handleRect->parent()) area = dynamic_cast<const RectTransform*>(handleRect->parent());
    if (!area && fillRect && fillRect->parent())
        area = dynamic_cast<const RectTransform*>(fillRect->parent());
    if (!area) area = dynamic_cast<const RectTransform*>(transform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, data.position, data.pressEventCamera.Get(),
                                                                  local))
        return;
    const Rect r = area->rect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float span = vertical ? r.height : r.width;
    if (span <= 0) return;
    // Local points are relative to the pivot, so the lower edge is subtracted first: x 50 in an
    // area from -100 to 100 gives 0.75.
    float t = vertical ? (local.y - r.yMin()) / span : (local.x - r.xMin()) / span;
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) FollowPointer(data);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data);
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::RemapReferences(const ReferenceMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(fillRect);
    map.Remap(handleRect);
}

}  // namespace engine
