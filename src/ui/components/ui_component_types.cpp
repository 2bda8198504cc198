// Registration of the reusable UI behaviours (keyboard, animators, small
// UI behaviours) in the engine's type registry.
#include "src/game/game_types.h"
#include "src/ui/components/keyboard_script.h"

namespace game {

void RegisterUiComponentTypes() {
    KeyboardScript::Reflect();
}

}  // namespace game
