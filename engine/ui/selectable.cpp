// Selectable: state tint and press tracking.
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

// Tracks whether the control is held and tints its graphic to match. Pointer and disable events
// change pressed and then call ApplyTint, which asks IsInteractable afresh.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject);
}

Graphic* Selectable::TargetGraphic() const {
    if (targetGraphic) return targetGraphic;
    return gameObject ? gameObject->GetComponent<Graphic>() : nullptr;
}

void Selectable::ApplyTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Tested before pressed, so a control blocked while held shows the disabled colour.
    if (!IsInteractable()) {
        g->SetTint(disabledColor);
    } else if (pressed) {
        g->SetTint(pressedColor);
    } else {
        g->SetTint(normalColor);
    }
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared without asking IsInteractable, so a control blocked during the press does not stay
    // pressed.
    pressed = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed = false;
    ApplyTint();
}

void Selectable::RemapReferences(const ReferenceMap& map) {
    map.Remap(targetGraphic);
}

}  // namespace engine
