// TermScript: the pop-up term display of the in-game screen ("Life +1",
// "+2 sec"). A term springs open with an overshoot, holds for a second,
// shrinks away and hides itself; a particle burst plays behind it. The
// steps run as scheduled calls named "bounceInvoke" and "zoomOutInvoke".
// Depends on: engine/core, engine/ui (RectTransform, Text), engine/render (ParticleSystem).
#pragma once

#include <string>

#include "engine/core/behaviour.h"

namespace engine {
class ParticleSystem;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// The one term display, on "Canvas/AllParent/InGame/TermDisplayParent/TermDisplay".
class TermScript : public engine::Behaviour {
    ENGINE_COMPONENT(TermScript, engine::Behaviour)
public:
    TermScript() = default;

    /// Takes the own rectangle, label and the burst beside the display; size 0.
    void Awake() override;
    /// While shown, the horizontal and vertical scale follow the spring.
    void Update() override;

    /// Shows `textVal`, restarting the animation if one runs.
    void showTerm(const std::string& textVal);
    /// Restarts the spring from size 0 towards `sizeEnd`.
    void bounce(int sizeEnd);
    /// One spring step (every 0.025 s); ends the spring when it has settled.
    void bounceInvoke();
    /// One shrink step (every 0.025 s); hides the display below size 0.
    void zoomOutInvoke();
    /// Cancels both scheduled steps.
    void cancelInvokes();

    /// The current size (horizontal and vertical scale).
    float actualSize() const { return bounceActualSize; }

    /// Publishes the fields and the scheduled step names.
    static void Reflect();

private:
    /// Finds the rectangle, label and burst once (the display may be shown before it ever woke).
    void FindReferences();
    void ApplyScale();

    engine::RectTransform* rectTransform = nullptr;
    engine::Text* thisText = nullptr;
    engine::ParticleSystem* particleObjSystem = nullptr;
    int bounceEnd = 0;
    /// Share of the previous step's change carried into the next (damping).
    float bounceAccel = 0.6f;
    /// Share of the remaining distance added per step (stiffness).
    float bounceConvert = 0.4f;
    float bounceActualSize = 0;
    float bounceSizeAdd = 0.01f;
    engine::Fresh<bool> referencesFound;
};

}  // namespace game
