// TooltipScript: a tooltip panel that pops open and closed by scaling (and
// optionally fading). It measures its own time step on the real-time clock,
// so it works while the game's time scale is 0; after a pause the first step
// covers the whole gap and lands on the target.
// Depends on: engine/core (Time), engine/ui (RectTransform, CanvasGroup),
// engine/math (SmoothDamp), ExtensionMethods.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class TooltipScript : public engine::Behaviour {
    ENGINE_COMPONENT(TooltipScript, engine::Behaviour)
public:
    TooltipScript() = default;
    TooltipScript(const TooltipScript&) = default;

    /// Seconds of smoothing of the open phase (opening takes about 0.27 s).
    static constexpr float SMOOTH_TIME = 0.08f;

    /// Fade with the scale (the panel carries a canvas group).
    bool animAlpha = false;
    /// The panel's own rectangle and canvas group.
    engine::RectTransform* rectTransform = nullptr;
    engine::CanvasGroup* canvasGroupComponent = nullptr;
    /// Open phase: 0 = closed (scale 0), 1 = open (scale 1).
    float animValue = 0;
    /// Where the phase is heading, 0 or 1.
    float animTarget = 0;
    /// Smoothing velocity.
    float animVel = 0;
    /// Real time since start at the previous and at the current step, seconds.
    float dtTimeAtLastFrame = 0, dtTimeAtCurrentFrame = 0;
    /// Real time elapsed since the previous step, seconds.
    float deltaTimeCustom = 0;

    /// Flips the target between 0 and 1 (only when it is exactly one of them).
    void toggleTooltip();
    /// Target 1: open.
    void showTooltip();
    /// Target 0: close.
    void hideTooltip();

    /// Takes the rectangle and canvas group; starts closed (scale 0).
    void Start() override;
    /// One real-time smoothing step of the phase, applied to scale (and opacity).
    void Update() override;

    /// Publishes the fields and the methods.
    static void Reflect();
};

}  // namespace game
