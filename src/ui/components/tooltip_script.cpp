// TooltipScript: the open phase eased on a self-measured real-time step.
#include "src/ui/components/tooltip_script.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/math/smooth_damp.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/components/extension_methods.h"

namespace game {

// Eases a single phase, animValue, towards animTarget and writes it to both scale axes and, if
// animAlpha is set, to the opacity. The three target methods only store a number; the movement
// happens in Update, so a call in mid-motion turns the panel round from its current phase and
// velocity. Start resets the scale but not the target, so a show request made before it still
// opens the panel.
void TooltipScript::toggleTooltip() {
    // Tests the target, not the visible phase, so a second call during opening closes the panel
    // again. A published target other than 0 or 1 passes both tests and stays as it is.
    if (animTarget == 0) {
        animTarget = 1;
    } else if (animTarget == 1) {
        animTarget = 0;
    }
}

void TooltipScript::showTooltip() {
    animTarget = 1;
}

void TooltipScript::hideTooltip() {
    animTarget = 0;
}

void TooltipScript::Start() {
    rectTransform = engine::Require(dynamic_cast<engine::RectTransform*>(transform()),
                                    "RectTransform of TooltipScript on " + transform()->GetPath());
    canvasGroupComponent = gameObject->GetComponent<engine::CanvasGroup>();
    // A missing canvas group is an error only when fading is asked for; otherwise the pointer may
    // stay null.
    if (animAlpha)
        engine::Require(canvasGroupComponent, "CanvasGroup of TooltipScript on " + transform()->GetPath());
    ExtensionMethods::SetScaleX(rectTransform, 0);
    ExtensionMethods::SetScaleY(rectTransform, 0);
}

void TooltipScript::Update() {
    if (!rectTransform) return;
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup);
    // The previous time begins at 0, so a first update 12 s after start-up takes a step of 12 s.
    const float dt = now - dtTimeAtLastFrame;
    dtTimeAtLastFrame = now;
    dtTimeAtCurrentFrame = now;
    deltaTimeCustom = dt;
    // The velocity in animVel has to survive between frames for the easing to stay smooth.
    animValue = engine::SmoothDamp(animValue, animTarget, animVel, SMOOTH_TIME, engine::kUnlimitedSpeed, dt);
    if (animAlpha && canvasGroupComponent) canvasGroupComponent->SetAlpha(animValue);
    ExtensionMethods::SetScaleX(rectTransform, animValue);
    ExtensionMethods::SetScaleY(rectTransform, animValue);
}

void TooltipScript::Reflect() {
    engine::RegisterType<TooltipScript>()
        .Field("animAlpha", &TooltipScript::animAlpha)
        .Field("rectTransform", &TooltipScript::rectTransform)
        .Field("canvasGroupComponent", &TooltipScript::canvasGroupComponent)
        .Field("animValue", &TooltipScript::animValue)
        .Field("animTarget", &TooltipScript::animTarget)
        .Field("animVel", &TooltipScript::animVel)
        .Field("dtTimeAtLastFrame", &TooltipScript::dtTimeAtLastFrame)
        .Field("dtTimeAtCurrentFrame", &TooltipScript::dtTimeAtCurrentFrame)
        .Field("deltaTimeCustom", &TooltipScript::deltaTimeCustom)
        .Method("toggleTooltip", &TooltipScript::toggleTooltip)
        .Method("showTooltip", &TooltipScript::showTooltip)
        .Method("hideTooltip", &TooltipScript::hideTooltip);
}

}  // namespace game
