// Registration of the gameplay behaviours (balls, ring, basket volumes, the term display, the trajectory
// scene) in the engine's type registry.
#pragma once

namespace game {

/// Registers the gameplay behaviours (balls, ring, basket volumes, the term display, the trajectory scene);
/// called once at start-up, before the scenes load.
void RegisterGameplayTypes();

}  // namespace game
