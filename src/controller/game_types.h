// Registration of the game's behaviours in the engine's type registry.
#pragma once

#include "src/game/gameplay_types.h"
#include "src/online/online_types.h"
#include "src/render/render_types.h"
#include "src/ui/components/ui_component_types.h"

namespace game {

/// Registers every behaviour of the game (each area's, then the controller's); called once at start-up.
void RegisterGameTypes();

}  // namespace game
