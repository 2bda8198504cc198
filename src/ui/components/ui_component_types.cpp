// Registration of the reusable UI behaviours (keyboard, animators, small
// UI behaviours) in the engine's type registry.
#include "src/ui/components/ui_component_types.h"
#include "src/ui/components/fps.h"
#include "src/ui/components/keyboard_script.h"
#include "src/ui/components/rotate_object.h"
#include "src/ui/components/set_text_from_variable.h"
#include "src/ui/components/toggle_icon.h"
#include "src/ui/components/toggle_on_enabled.h"
#include "src/ui/components/tooltip_script.h"
#include "src/ui/components/ui_animator.h"
#include "src/ui/components/ui_blinking_text.h"
#include "src/ui/components/ui_bob_anim.h"
#include "src/ui/components/ui_ping_pong_anim.h"

namespace game {

// Runs the static Reflect() of each listed behaviour class in turn, so no component instance has
// to exist yet. The list is written by hand: a behaviour added to the UI gets no Reflect() call
// from here until its header is included and its own line added. Nothing is caught between the
// calls, so an exception from one would skip those after it.
void RegisterUiComponentTypes() {
    KeyboardScript::Reflect();
    UIAnimator::Reflect();
    UIBlinkingText::Reflect();
    UIBobAnim::Reflect();
    UIPingPongAnim::Reflect();
    RotateObject::Reflect();
    TooltipScript::Reflect();
    ToggleOnEnabled::Reflect();
    ToggleIcon::Reflect();
    SetTextFromVariable::Reflect();
    FPS::Reflect();
}

}  // namespace game
