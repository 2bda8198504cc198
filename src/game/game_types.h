// Registration of the game's behaviours in the engine's type registry.
#pragma once

namespace game {

/// Registers every behaviour of the game; called once at start-up.
void RegisterGameTypes();

}  // namespace game
