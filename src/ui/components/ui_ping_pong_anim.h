// UIPingPongAnim: slides a UI element back and forth along x and/or y about
// its designed place, on real time (it ignores the game's time scale).
// Depends on: engine/core (Time), engine/ui (RectTransform), ExtensionMethods.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIPingPongAnim : public engine::Behaviour {
    ENGINE_COMPONENT(UIPingPongAnim, engine::Behaviour)
public:
    UIPingPongAnim() = default;
    UIPingPongAnim(const UIPingPongAnim&) = default;

    /// Move along x / y.
    bool dirX = false, dirY = false;
    /// Reverse the direction of travel.
    bool isFlipped = false;
    /// Travel speed in anchored-position units per second.
    float speedVal = 30;
    /// Total travel: distanceVal / 2 each way of the designed place.
    float distanceVal = 10;
    /// The element's own rectangle.
    engine::RectTransform* rectTransform = nullptr;
    /// The designed anchored position, read at creation.
    engine::Vector2 startPos{0};

    /// Takes the rectangle and its designed place.
    void Awake() override;
    /// p = ping-pong(r · speed, distance) − distance / 2; the element stands at start ∓ p.
    void Update() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
