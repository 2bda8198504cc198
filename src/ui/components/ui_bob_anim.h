// UIBobAnim: a breathing scale and a rocking tilt of a UI element, from
// sines of the game clock (they stop while the time scale is 0).
// Depends on: engine/core (Time), engine/ui (RectTransform), ExtensionMethods.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class RectTransform;
}

namespace game {

class UIBobAnim : public engine::Behaviour {
    ENGINE_COMPONENT(UIBobAnim, engine::Behaviour)
public:
    UIBobAnim() = default;
    UIBobAnim(const UIBobAnim&) = default;

    /// Breathe (scale) / rock (tilt about z).
    bool animScale = false, animRotate = false;
    /// Scale swing: the scale runs from 1 − amount to 1 + amount.
    float scaleAmount = 0.2f;
    /// Angular speed of the breathing, radians per second.
    float scaleSpeed = 5;
    /// Tilt swing in degrees each way.
    float rotateAmount = 10;
    /// Angular speed of the rocking, radians per second.
    float rotateSpeed = 5;
    /// The element's own rectangle.
    engine::RectTransform* rectTransform = nullptr;

    /// Takes the own rectangle.
    void Start() override;
    /// Scale (1 + s·amount, 1 + s·amount, 0) and z angle sin(t·speed)·amount.
    void Update() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
