// UIBlinkingText: pulses its element's opacity between 0.5 and 1, once
// every 0.5 s of real time (it ignores the game's time scale).
// Depends on: engine/core (Time), engine/ui (CanvasGroup).
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class UIBlinkingText : public engine::Behaviour {
    ENGINE_COMPONENT(UIBlinkingText, engine::Behaviour)
public:
    UIBlinkingText() = default;
    UIBlinkingText(const UIBlinkingText&) = default;

    /// The element's own canvas group.
    engine::CanvasGroup* canvasGroupComponent = nullptr;

    /// Takes the own canvas group.
    void Awake() override;
    /// Opacity = ping-pong(2 × real time, 0.5) + 0.5.
    void Update() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
