// Toggle: value, notification and the check graphic.
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::UpdateGraphic() {
    if (!graphic) return;
    Color t = graphic->tint();
    // Only alpha is overwritten, so the tint keeps its colour but loses any partial transparency.
    t.a = on ? 1.0f : 0.0f;
    graphic->SetTint(t);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    // An unchanged value still refreshes the graphic, but listeners hear nothing.
    if (value == on) {
        UpdateGraphic();
        return;
    }
    SetIsOnWithoutNotify(value);
    // Fired last, so listeners already see the new state and graphic.
    onValueChanged.Invoke(this, on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::OnEnable() {
    UpdateGraphic();
}

void Toggle::RemapReferences(const ReferenceMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(graphic);
}

}  // namespace engine
