// UIAnimator: closed-form placement from the transition and title phases.
#include "src/ui/components/ui_animator.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/components/extension_methods.h"
#include "src/ui/components/screen_phase.h"

namespace game {

// Places a menu element from shared phase values alone, with no timing of its own. Awake must run
// first, because it stores the designed position that Update scales on later frames. Opacity and
// scale are 1 - v, so phase 0 shows the element fully and phase 1 makes it vanish. Positions are
// multiples of the designed coordinate, so a coordinate designed as 0 never moves.
void UIAnimator::Awake() {
    const ScreenPhase& phase = ScreenPhase::Current();
    const float v = phase.btnAnimValue;
    const float g = phase.gameNamePos;
    rectTransform = engine::Require(dynamic_cast<engine::RectTransform*>(transform()),
                                    "RectTransform of UIAnimator on " + transform()->GetPath());
    if (animAlpha) {
        canvasGroupComponent = engine::Require(gameObject->GetComponent<engine::CanvasGroup>(),
                                               "CanvasGroup of UIAnimator on " + transform()->GetPath());
        canvasGroupComponent->SetAlpha(1 - v);
    }
    if (animScaleX) ExtensionMethods::SetScaleX(rectTransform, 1 - v);
    if (animScaleY) ExtensionMethods::SetScaleY(rectTransform, 1 - v);
    if (isGameName) {
        // Read before the next line overwrites it; reading after the move would store a shifted
        // position as the design.
        targetPosY = rectTransform->anchoredPosition().y;
        ExtensionMethods::SetAnchoredPositionY(rectTransform, targetPosY * (1 - g));
        // The title skips the animX and animY slides, while its opacity and scale above still
        // follow the transition phase.
        return;
    }
    if (animX) {
        targetPosX = rectTransform->anchoredPosition().x;
        ExtensionMethods::SetAnchoredPositionX(rectTransform, targetPosX * (1 - v));
    }
    if (animY) {
        targetPosY = rectTransform->anchoredPosition().y;
        ExtensionMethods::SetAnchoredPositionY(rectTransform, targetPosY * (1 - v));
    }
}

void UIAnimator::Update() {
    const ScreenPhase& phase = ScreenPhase::Current();
    // Once the flag drops, the element keeps the placement of its last update, so the phase's end
    // value has to be seen while the flag is still true.
    if (!phase.bAnimateGui || !rectTransform) return;
    const float v = phase.btnAnimValue;
    const float g = phase.gameNamePos;
    if (animAlpha && canvasGroupComponent) canvasGroupComponent->SetAlpha(1 - v);
    if (animScaleX) ExtensionMethods::SetScaleX(rectTransform, 1 - v);
    if (animScaleY) ExtensionMethods::SetScaleY(rectTransform, 1 - v);
    if (isGameName) {
        // With a designed y of 200, g = 0 gives 200, g = 0.5 gives 90 and g = 1 gives -20, past
        // the anchor.
        ExtensionMethods::SetAnchoredPositionY(rectTransform, targetPosY + g * (targetPosY * -1.1f));
        return;
    }
    // The target is captured in Awake only if animX was already set; switched on later, it would
    // still be 0 and pull the element to x = 0. The same holds for animY.
    if (animX) ExtensionMethods::SetAnchoredPositionX(rectTransform, targetPosX + v * (targetPosX * -1.1f));
    if (animY) ExtensionMethods::SetAnchoredPositionY(rectTransform, targetPosY + v * (targetPosY * -1.1f));
}

void UIAnimator::Reflect() {
    engine::RegisterType<UIAnimator>()
        .Field("animX", &UIAnimator::animX)
        .Field("animY", &UIAnimator::animY)
        .Field("animScaleX", &UIAnimator::animScaleX)
        .Field("animScaleY", &UIAnimator::animScaleY)
        .Field("animAlpha", &UIAnimator::animAlpha)
        .Field("isGameName", &UIAnimator::isGameName)
        .Field("rectTransform", &UIAnimator::rectTransform)
        .Field("targetPosX", &UIAnimator::targetPosX)
        .Field("targetPosY", &UIAnimator::targetPosY)
        .Field("canvasGroupComponent", &UIAnimator::canvasGroupComponent);
}

}  // namespace game
