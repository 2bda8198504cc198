// ToggleOnEnabled: toggle state from a published field, background by state.
#include "src/ui/components/toggle_on_enabled.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "src/ui/components/set_text_from_variable.h"

namespace game {

// Copies a boolean read from another object's behaviour into this object's toggle at each enable,
// and keeps the background image in the opposite state. Awake subscribes to the toggle first, so a
// state changed in OnEnable reaches OnValueChanged through the toggle's event. The copy runs one
// way: nothing here writes a player's change back to the source field.
void ToggleOnEnabled::Awake() {
    if (engine::Transform* bg = transform()->Find("Background"))
        graphic = bg->gameObject->GetComponent<engine::UiImage>();
    auto* toggle = engine::Require(gameObject->GetComponent<engine::Toggle>(),
                                   "Toggle of ToggleOnEnabled on " + transform()->GetPath());
    toggle->onValueChanged.AddListener(this, [this](bool value) { OnValueChanged(value); });
}

void ToggleOnEnabled::OnEnable() {
    // Without a source object the toggle and its background keep the state they have.
    if (!targetSceneObject) return;
    const engine::Json value =
        SetTextFromVariable::ReadSourceValue(targetSceneObject, targetScript, targetVariable);
    // The typed read below depends on this check; a number such as 1 is rejected too, not
    // converted.
    if (!value.is_boolean()) {
        throw engine::ContentError(targetScript + "." + targetVariable + " for the toggle " +
                                   transform()->GetPath() + " is not a boolean");
    }
    auto* toggle = engine::Require(gameObject->GetComponent<engine::Toggle>(),
                                   "Toggle of ToggleOnEnabled on " + transform()->GetPath());
    const bool on = value.get<bool>();
    // Must be compared before SetIsOn, since afterwards the two values would already agree.
    const bool changed = toggle->isOn() != on;
    toggle->SetIsOn(on);
    // An unchanged state fires no event: bring the background in line anyway,
    // so a toggle that is already on never shows its off image.
    if (!changed) OnValueChanged(on);
}

void ToggleOnEnabled::OnValueChanged(bool value) {
    if (graphic) graphic->gameObject->SetActive(!value);
}

void ToggleOnEnabled::Reflect() {
    engine::RegisterType<ToggleOnEnabled>()
        .Field("targetSceneObject", &ToggleOnEnabled::targetSceneObject)
        .Field("targetScript", &ToggleOnEnabled::targetScript)
        .Field("targetVariable", &ToggleOnEnabled::targetVariable)
        .Field("graphic", &ToggleOnEnabled::graphic);
}

}  // namespace game
