// ShowcaseMotion: keeps a showcase object moving — along a circle around
// `centre` (for the trail) and/or spinning — so the still frames show motion effects.
// Depends on: engine/core.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/math_types.h"

namespace game {

class ShowcaseMotion : public engine::Behaviour {
    ENGINE_COMPONENT(ShowcaseMotion, engine::Behaviour)
public:
    ShowcaseMotion() = default;
    ShowcaseMotion(const ShowcaseMotion& other) = default;

    /// 0: no orbit.
    float orbitRadius = 0;
    /// Degrees per second around the vertical axis.
    float orbitSpeed = 90;
    engine::Vector3 centre{0};
    /// Up-and-down bob in world units while orbiting.
    float bob = 0;
    /// Degrees per second about each local axis.
    engine::Vector3 spin{0};

    void Update() override;

private:
    float angle = 0;
};

}  // namespace game
