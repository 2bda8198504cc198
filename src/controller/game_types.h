// Registration of the game's behaviours in the engine's type registry.
#pragma once

namespace game {

/// Registers every behaviour of the game; called once at start-up.
void RegisterGameTypes();

// One function per area, each defined in that area's files.
void RegisterUiComponentTypes();
void RegisterGameplayTypes();
void RegisterOnlineTypes();
void RegisterRenderTypes();

}  // namespace game
