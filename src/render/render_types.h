// Registration of the game's render behaviours in the engine's type registry.
#pragma once

namespace game {

/// Registers the game's render behaviours; called once at start-up, before the scenes load.
void RegisterRenderTypes();

}  // namespace game
