// The game's behaviours, registered by class name for scene files, scheduled
// calls and scenario getters.
#include "src/game/game_types.h"

#include "src/art/particle_presets.h"
#include "src/game/main_script.h"

namespace game {

void RegisterGameTypes() {
    MainScript::Reflect();
    RegisterUiComponentTypes();
    RegisterGameplayTypes();
    RegisterOnlineTypes();
    RegisterRenderTypes();
    // Scene files name particle looks as they name behaviours.
    RegisterParticlePresets();
}

}  // namespace game
