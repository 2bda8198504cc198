// UIBlinkingText: opacity from the real-time clock.
#include "src/ui/components/ui_blinking_text.h"

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas_group.h"

namespace game {

// Derives the opacity afresh from the real-time clock each frame and stores no phase, so elements
// with this behaviour pulse in step, whenever they were created.
void UIBlinkingText::Awake() {
    canvasGroupComponent = engine::Require(gameObject->GetComponent<engine::CanvasGroup>(),
                                           "CanvasGroup of UIBlinkingText on " + transform()->GetPath());
}

void UIBlinkingText::Update() {
    if (!canvasGroupComponent) return;
    const float r = static_cast<float>(engine::Time::realtimeSinceStartup);
    // At r = 0 the opacity is 0.5, at 0.25 s it peaks at 1, and at 0.5 s it is back at 0.5.
    canvasGroupComponent->SetAlpha(engine::PingPong(2 * r, 0.5f) + 0.5f);
}

void UIBlinkingText::Reflect() {
    engine::RegisterType<UIBlinkingText>().Field("canvasGroupComponent",
                                                 &UIBlinkingText::canvasGroupComponent);
}

}  // namespace game
