// Selectable: the shared part of the controls (buttons, toggles, sliders,
// input fields): whether they respond, the press tint on their target
// graphic and a slight scale-down while pressed.
// Depends on: graphic.h, pointer_handlers.h, engine/core.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(Selectable, Component)
public:
    Selectable() = default;

    /// Responds to the pointer (canvas groups above may still forbid it).
    bool interactable = true;
    /// The graphic tinted by the state (null: the first graphic on this object).
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Scale of the control's drawing (about its centre) while pressed (1 = none).
    float pressScale = 0.95f;

    /// interactable, enabled on an active object and allowed by the canvas groups above.
    bool IsInteractable() const;
    /// The graphic the tint goes to.
    Graphic* TargetGraphic() const;
    /// True between a pointer down on it and the next pointer up.
    bool isPressed() const { return pressed; }
    /// Sets the tint of the target graphic from the current state (the canvas calls it before drawing).
    void ApplyTint();
    /// The scale the canvas draws this control's subtree with.
    float VisualScale() const { return pressed && IsInteractable() ? pressScale : 1.0f; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDisable() override;
    void RemapReferences(const ReferenceMap& map) override;

protected:
    Fresh<bool> pressed;
};

}  // namespace engine
