// Registration of the UI behaviours in the engine's type registry.
#pragma once

namespace game {

/// Registers the UI behaviours; called once at start-up, before the scenes load.
void RegisterUiComponentTypes();

}  // namespace game
