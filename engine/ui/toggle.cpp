// Toggle: value, notification and the check graphic.
#include "engine/ui/toggle.h"

namespace engine {

Toggle::Toggle(const Toggle& other)
    : Selectable(other), graphic(other.graphic), onValueChanged(other.onValueChanged), on(other.on) {
    onValueChanged.SetOwner(this);
}

void Toggle::UpdateGraphic() {
    if (!graphic) return;
    Color t = graphic->tint();
    t.a = on ? 1.0f : 0.0f;
    graphic->SetTint(t);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    on = value;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == on) {
        UpdateGraphic();
        return;
    }
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(on);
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
