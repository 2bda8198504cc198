// GameHooks: the registrations the engine calls at start-up.
#include "src/controller/game_hooks.h"

#include "src/art/art_types.h"
#include "src/controller/game_types.h"
#include "src/online/online_settings.h"

namespace game {

engine::ApplicationHooks GameHooks() {
    // The game's addresses and links are read with the engine's settings.
    OnlineSettings::Register();
    engine::ApplicationHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.registerArt = RegisterArt;
    return hooks;
}

}  // namespace game
