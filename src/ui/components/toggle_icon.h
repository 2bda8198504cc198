// ToggleIcon: an icon that shows a toggle's state wherever it sits — the
// "on" picture while the toggle is on, the "off" picture while it is off —
// however the toggle got its value (a tap, the saved setting at start-up).
// Depends on: engine/ui (Toggle), engine/core.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

namespace game {

class ToggleIcon : public engine::Behaviour {
    ENGINE_COMPONENT(ToggleIcon, engine::Behaviour)
public:
    ToggleIcon() = default;
    ToggleIcon(const ToggleIcon&) = default;

    /// The toggle whose state is shown.
    engine::Toggle* toggle = nullptr;
    /// Shown while the toggle is on.
    engine::GameObject* onIcon = nullptr;
    /// Shown while the toggle is off.
    engine::GameObject* offIcon = nullptr;

    /// Shows the picture of the toggle's state of this frame.
    void LateUpdate() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
