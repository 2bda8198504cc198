// Registration of the online behaviours in the engine's type registry.
#pragma once

namespace game {

/// Registers the online behaviours; called once at start-up, before the scenes load.
void RegisterOnlineTypes();

}  // namespace game
