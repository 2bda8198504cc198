// RotateObject: a constant spin about the object's own axes on the unscaled
// frame time (it keeps turning while the game is paused), optionally with a
// scale pulse on real time.
// Depends on: engine/core (Transform, Time).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"

namespace game {

class RotateObject : public engine::Behaviour {
    ENGINE_COMPONENT(RotateObject, engine::Behaviour)
public:
    RotateObject() = default;
    RotateObject(const RotateObject&) = default;

    /// Spin rate in degrees per second about the own x, y and z axes.
    engine::Vector3 rotationDir{0};
    /// Pulse the scale between 0.8 and 1.2 as well.
    bool bAnimScale = false;
    /// The object's own transform.
    engine::Transform* thisTransform = nullptr;

    /// Takes the own transform.
    void Start() override;
    /// Turns by rotationDir × the unscaled frame time; pulses the scale.
    void Update() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
