// The game's particle looks: "fire" (the burning ball and basket), "sparkles",
// "confetti", "chainLights" (the bulbs along the arena's light chains),
// "smoke" and "burst".
// Depends on: engine/render (ParticleSystem).
#pragma once

namespace game {

/// Registers every look with ParticleSystem (safe to call again).
void RegisterParticlePresets();

}  // namespace game
