// UIAnimator: the screen-transition motion of one menu element — slide,
// scale and fade — driven by the screen system's class-wide phase values
// (ScreenSystem::btnAnimValue, bAnimateGui, gameNamePos); the element moves
// only while a phase runs.
// Depends on: engine/core, engine/ui (RectTransform, CanvasGroup),
// ScreenSystem's class-wide phase values, ExtensionMethods.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

class UIAnimator : public engine::Behaviour {
    ENGINE_COMPONENT(UIAnimator, engine::Behaviour)
public:
    UIAnimator() = default;
    UIAnimator(const UIAnimator&) = default;

    /// Slide horizontally / vertically with the transition phase.
    bool animX = false, animY = false;
    /// Scale horizontally / vertically with the phase.
    bool animScaleX = false, animScaleY = false;
    /// Fade with the phase (the element carries a canvas group).
    bool animAlpha = false;
    /// The game title: slides vertically with the title phase instead.
    bool isGameName = false;
    /// The element's own rectangle.
    engine::RectTransform* rectTransform = nullptr;
    /// The designed anchored x and y, read at creation (only the animated ones).
    float targetPosX = 0, targetPosY = 0;
    /// The own canvas group, taken only when animAlpha.
    engine::CanvasGroup* canvasGroupComponent = nullptr;

    /// Captures the designed place and puts the element at the current phase (factor 1).
    void Awake() override;
    /// Follows the phase (factor 1.1: a tenth beyond the anchor when out), only while bAnimateGui.
    void Update() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
