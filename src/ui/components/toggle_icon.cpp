// ToggleIcon: one of two pictures by the toggle's state.
#include "src/ui/components/toggle_icon.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/toggle.h"

namespace game {

// Polls the toggle each frame instead of listening for its event, so a value set by other code is
// shown as well.
void ToggleIcon::LateUpdate() {
    if (!toggle) return;
    const bool on = toggle->isOn();
    if (onIcon && onIcon->activeSelf() != on) onIcon->SetActive(on);
    // Equality is the mismatch here, because this picture must be active exactly when the toggle
    // is off.
    if (offIcon && offIcon->activeSelf() == on) offIcon->SetActive(!on);
}

void ToggleIcon::Reflect() {
    engine::RegisterType<ToggleIcon>()
        .Field("toggle", &ToggleIcon::toggle)
        .Field("onIcon", &ToggleIcon::onIcon)
        .Field("offIcon", &ToggleIcon::offIcon);
}

}  // namespace game
