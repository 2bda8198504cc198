// Registration of the showcase scene's own behaviours (ShowcaseMotion,
// ShowcaseBlurToggle; its floor uses the game's DiffuseReflection). The app calls it after the engine's
// module registrations so `--scene showcase` loads.
// Depends on: engine/core (type_builder.h), engine/render.
#pragma once

namespace game {

/// Registers the showcase behaviours; call once at start-up.
void RegisterShowcaseTypes();

}  // namespace game
