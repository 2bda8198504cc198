// Button: a control that fires onClick when the pointer goes down and up on it.
// Depends on: selectable.h, ui_event.h.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button, Selectable)
public:
    Button() = default;

    /// Fired on a click while interactable.
    Event<> onClick{"onClick"};

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace engine
