// The game's behaviours, registered by class name for scene files, scheduled
// calls and scenario getters.
#include "src/controller/game_types.h"

#include "src/art/particle_presets.h"
#include "src/controller/main_script.h"
#include "src/controller/throw_command.h"

namespace game {

void RegisterGameTypes() {
    MainScript::Reflect();
    RegisterUiComponentTypes();
    RegisterGameplayTypes();
    RegisterOnlineTypes();
    RegisterRenderTypes();
    // The scenario command "throw".
    ThrowCommand::Register();
    // Scene files name particle looks as they name behaviours.
    RegisterParticlePresets();
}

}  // namespace game
