// Slider: a value between minValue and maxValue set by pressing or dragging
// along its rectangle. The fill rectangle stretches from the start to the
// value and the handle sits at the value (both by their anchors, in their
// parents); the pointer is measured along the handle's parent (the slide
// area), else the fill's parent, else the slider itself.
// Depends on: selectable.h, ui_event.h, rect_transform.h.
#pragma once

#include <array>

#include "engine/core/field_codec.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumNames<SliderDirection> {
    static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                      "TopToBottom"};
};

class Slider : public Selectable, public IDragHandler {
    ENGINE_COMPONENT(Slider, Selectable)
public:
    Slider() = default;

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    /// Values snap to whole numbers.
    bool wholeNumbers = false;
    /// Fired with the new value whenever it changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged{"onValueChanged"};

    float value() const;
    /// Sets the value (clamped, snapped); fires onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// The value as 0..1 between minValue and maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEnable() override;
    void RemapReferences(const ReferenceMap& map) override;
    /// Places the fill and the handle for the current value.
    void UpdateVisuals();

private:
    float rawValue = 0;
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& data);
};

}  // namespace engine
