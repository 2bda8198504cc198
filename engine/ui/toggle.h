// Toggle: an on/off control. A click flips isOn and fires onValueChanged;
// its check graphic shows only while on.
// Depends on: selectable.h, ui_event.h.
#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle, Selectable)
public:
    Toggle() = default;

    /// The check mark, shown while on.
    Graphic* graphic = nullptr;
    /// Fired with the new value whenever isOn changes (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged{"onValueChanged"};

    bool isOn() const { return on; }
    /// Sets the value; fires onValueChanged when it changes.
    void SetIsOn(bool value);
    /// Sets the value without firing onValueChanged.
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& data) override;
    void OnEnable() override;
    void RemapReferences(const ReferenceMap& map) override;
    /// Shows or hides the check graphic to match isOn.
    void UpdateGraphic();

private:
    bool on = true;
};

}  // namespace engine
