// Registration of the game's art and sound: the texture generators (balls,
// arena, icons, particle sprites, UI shapes) and the sound types (effects and
// music) the recipes under assets/recipes name.
// Depends on: engine/assets (texture_builder.h, sound_builder.h).
#pragma once

namespace game {

/// Registers every painter and composition with the engine's builders; call
/// before building the recipe folders (safe to call again).
void RegisterArt();

}  // namespace game
