// The game's behaviours, registered by class name for scene files, scheduled
// calls and scenario getters.
#include "src/game/game_types.h"

#include "src/game/main_script.h"

namespace game {

void RegisterGameTypes() {
    MainScript::Reflect();
    RegisterUiComponentTypes();
    RegisterGameplayTypes();
    RegisterOnlineTypes();
    RegisterRenderTypes();
}

}  // namespace game
