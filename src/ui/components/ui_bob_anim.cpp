// UIBobAnim: scale and tilt from the game clock.
#include "src/ui/components/ui_bob_anim.h"

#include <cmath>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/components/extension_methods.h"

namespace game {

// Sets scale and tilt as absolute values computed from the game clock, so nothing accumulates and
// a designed scale or z angle is replaced rather than added to. Start has to supply the rectangle
// before Update has any effect.
void UIBobAnim::Start() {
    rectTransform = engine::Require(dynamic_cast<engine::RectTransform*>(transform()),
                                    "RectTransform of UIBobAnim on " + transform()->GetPath());
}

void UIBobAnim::Update() {
    if (!rectTransform) return;
    const float t = static_cast<float>(engine::Time::time);
    if (animScale) {
        // With the default speed 5 and amount 0.2, t = 0.314 s gives a sine of about 1 and a scale
        // of 1.2; a full breath takes about 1.26 s.
        const float s = std::sin(t * scaleSpeed);
        // The depth component is written as 0, as the element is flat.
        rectTransform->localScale = {1 + s * scaleAmount, 1 + s * scaleAmount, 0};
    }
    // At the default equal speeds the tilt reaches 10 degrees just as the scale peaks.
    if (animRotate)
        ExtensionMethods::SetLocalEulerAnglesZ(rectTransform, std::sin(t * rotateSpeed) * rotateAmount);
}

void UIBobAnim::Reflect() {
    engine::RegisterType<UIBobAnim>()
        .Field("animScale", &UIBobAnim::animScale)
        .Field("animRotate", &UIBobAnim::animRotate)
        .Field("scaleAmount", &UIBobAnim::scaleAmount)
        .Field("scaleSpeed", &UIBobAnim::scaleSpeed)
        .Field("rotateAmount", &UIBobAnim::rotateAmount)
        .Field("rotateSpeed", &UIBobAnim::rotateSpeed)
        .Field("rectTransform", &UIBobAnim::rectTransform);
}

}  // namespace game
