// UIPingPongAnim: anchored position from the real-time clock.
#include "src/ui/components/ui_ping_pong_anim.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/components/extension_methods.h"

namespace game {

// Moves the element about the position recorded in Awake, computing the offset from the real-time
// clock instead of adding steps, so it cannot drift and needs no stored phase.
void UIPingPongAnim::Awake() {
    rectTransform = engine::Require(dynamic_cast<engine::RectTransform*>(transform()),
                                    "RectTransform of UIPingPongAnim on " + transform()->GetPath());
    // Read once, before Update first shifts the element; reading it later would take a displaced
    // point as the centre.
    startPos = rectTransform->anchoredPosition();
}

void UIPingPongAnim::Update() {
    if (!rectTransform) return;
    const float r = static_cast<float>(engine::Time::realtimeSinceStartup);
    // With speed 30 and distance 10, p is -5 at r = 0, 0 at 1/6 s and 5 at 1/3 s, so a full cycle
    // takes 2/3 s.
    const float p = engine::PingPong(r * speedVal, distanceVal) - distanceVal / 2;
    if (dirX)
        ExtensionMethods::SetAnchoredPositionX(rectTransform, isFlipped ? startPos.x + p : startPos.x - p);
    // Uses the same p as x, so with both flags set the element travels along a diagonal.
    if (dirY)
        ExtensionMethods::SetAnchoredPositionY(rectTransform, isFlipped ? startPos.y + p : startPos.y - p);
}

void UIPingPongAnim::Reflect() {
    engine::RegisterType<UIPingPongAnim>()
        .Field("dirX", &UIPingPongAnim::dirX)
        .Field("dirY", &UIPingPongAnim::dirY)
        .Field("isFlipped", &UIPingPongAnim::isFlipped)
        .Field("speedVal", &UIPingPongAnim::speedVal)
        .Field("distanceVal", &UIPingPongAnim::distanceVal)
        .Field("rectTransform", &UIPingPongAnim::rectTransform)
        .Field("startPos", &UIPingPongAnim::startPos);
}

}  // namespace game
